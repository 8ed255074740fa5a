// The application core of zorbel, whole: the program state every command receives, the file
// windows, the screen services and command lines. Each concern has
// its own header; new code includes the one it needs.
#pragma once

#include "core/command_line.h"
#include "core/file_window.h"
#include "core/program.h"
#include "core/screen_services.h"
