// The text-window kit: everything the application draws and reads keys with.
#pragma once

#include "platform/kit/console.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/sound.h"
#include "platform/kit/text.h"
#include "platform/kit/video.h"
#include "platform/kit/window.h"
