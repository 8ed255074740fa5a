#include "platform/kit/video.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/dos/dos.h"
#include "platform/kit/state.h"
#include "platform/kit/terminal.h"

namespace kit {

using namespace detail;

namespace {

void onFatalSignal(int signal) {
    dos::removeOpenReplacements();
    stopVideo();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

volatile std::sig_atomic_t hangup = 0;
volatile std::sig_atomic_t termination = 0;
bool savedWhileChildRan = false;

bool hangupPendingNow() {
    return hangup != 0 || termination != 0;
}

// A hang-up or a termination ends the program from the key reading, where it is safe to write
// files; a copy under way stops at its next step. The temporary of a copy goes at once: a
// shutdown's SIGKILL may follow before that step.
void onHangup(int) {
    hangup = 1;
    dos::removeOpenReplacements();
}

void onTermination(int) {
    termination = 1;
    dos::removeOpenReplacements();
}

std::function<void()>& lostHook() {
    static std::function<void()> hook;
    return hook;
}

// A hang-up or a termination while a child runs: the wait for it is a safe point, so what
// would be lost is saved at once (a shutdown's SIGKILL may come before the child ends); the
// program then ends as it would have, once the child has.
bool saveWhileChildRuns() {
    if (!hangupPendingNow()) return false;
    if (!savedWhileChildRan) {
        savedWhileChildRan = true;
        if (lostHook()) lostHook()();
    }
    return true;
}

void installGuards() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    state();  // constructed before the exit handler, so it outlives it
    std::atexit(stopVideo);
    for (int s : {SIGINT, SIGQUIT}) std::signal(s, onFatalSignal);
    struct sigaction action = {};
    action.sa_handler = onHangup;  // no SA_RESTART: a waiting read returns at once
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
    action.sa_handler = onTermination;
    sigaction(SIGTERM, &action, nullptr);
    dos::setChildHooks(beforeChild, afterChild);
    dos::setChildWaitHook(saveWhileChildRuns);
}

}  // namespace

int startVideo() {
    const char* term = std::getenv("TERM");
    return startVideoOn(STDIN_FILENO, STDOUT_FILENO, term != nullptr ? term : "");
}

int startVideoOn(int inFd, int outFd, const char* termName) {
    int adapter = 0, mode = 3;
    State& s = state();
    s.videoFailure.clear();
    std::unique_ptr<Backend> backend =
        makeTerminalBackend(inFd, outFd, termName, adapter, mode, s.videoFailure);
    // Nothing but the failure text has changed yet, so a failed restart keeps the earlier backend
    // and its settings.
    if (!backend) return adapterNone;
    if (s.backend) s.backend->stop();
    s.backend = std::move(backend);
    s.adapter = adapter;
    s.videoMode = mode;
    s.programMode = true;
    s.composeNeeded = true;
    installGuards();
    return adapter;
}

const std::string& videoFailure() {
    return state().videoFailure;
}

void setTerminalLostHook(std::function<void()> hook) {
    lostHook() = std::move(hook);
}

bool hangupPending() {
    return hangup != 0 || termination != 0;
}

bool endPending() {
    return hangupPending();
}

void terminalLost() {
    std::function<void()> hook = std::move(lostHook());
    lostHook() = nullptr;
    if (hook) hook();
    dos::removeOpenReplacements();
    if (termination != 0 && hangup == 0) {
        // Asked to end, with the terminal still there: it is left as it was found, and the
        // parent sees the signal that ended the program.
        stopVideo();
        std::signal(SIGTERM, SIG_DFL);
        std::raise(SIGTERM);
    }
    std::exit(1);
}

int adapterCode() {
    return state().adapter;
}
int videoMode() {
    return state().videoMode;
}

bool setVideoMethod(int method) {
    State& s = state();
    switch (method) {
        case 0:
            s.biosVideo = false;
            s.snowFree = false;
            return true;
        case 1:
            // Refused before either flag is touched, so the previous method stays in force.
            if (s.adapter != adapterCga) return false;
            s.snowFree = true;
            s.biosVideo = false;
            return true;
        case 2:
            s.biosVideo = true;
            s.snowFree = false;
            return true;
        case 3:
            // Methods 3 and 4 leave the other two flags alone. The screen must be composed again
            // because the same stored attributes now show differently.
            s.monoMapping = true;
            s.composeNeeded = true;
            return true;
        case 4:
            s.monoMapping = false;
            s.composeNeeded = true;
            return true;
        default:
            return false;
    }
}

bool useBiosVideo() {
    return state().biosVideo;
}
bool cgaSnow() {
    return state().snowFree;
}
bool monochromeMapping() {
    return state().monoMapping;
}

// Bit 7 is kept apart from the background number. 0x1F (white on blue) gives 0x0F, 0x30 gives
// 0x70, and 0x09 stays 0x09.
uint8_t monochromeAttribute(uint8_t attr) {
    const uint8_t blink = attr & 0x80;
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 7;
    // Light backgrounds become reverse video, dark ones plain text; on black, blue text is
    // underlined as on a monochrome adapter, and black on black stays invisible.
    if (bg == 2 || bg == 3 || bg == 6 || bg == 7) return blink | 0x70;
    if (bg == 0 && fg == 0) return blink;
    if (bg == 0 && (fg & 7) == 1) return static_cast<uint8_t>(blink | 0x01 | (fg & 8));
    return static_cast<uint8_t>(blink | 0x07 | (fg & 8));
}

uint8_t mapAttribute(uint8_t attr) {
    return state().monoMapping ? monochromeAttribute(attr) : attr;
}

void refreshScreen() {
    State& s = state();
    // Outside program mode nothing is sent, so the user's own screen is not drawn over.
    if (s.backend && s.programMode) s.backend->present();
}

void leaveProgramMode() {
    State& s = state();
    if (!s.programMode) return;
    // Cleared first, so a repeated call, such as the one from stopVideo at exit, returns at once.
    s.programMode = false;
    if (s.backend) s.backend->leave();
    // Needs to follow leave(), so that the line break lands on the user's screen and later output
    // starts on a fresh line.
    if (s.userLineOpen && s.backend) {
        s.backend->writeStraight("\r\n");
        s.userLineOpen = false;
    }
    // What the console wrote on a cleared screen stays readable on the user's terminal.
    if (s.transcriptValid && !s.transcript.empty()) {
        if (s.backend) s.backend->writeStraight(s.transcript);
        noteUserLine(s.transcript);
    }
    s.transcript.clear();
    s.transcriptValid = false;
}

void enterProgramMode() {
    State& s = state();
    // Cleared even when program mode is already on, so no re-entry stays pending for a later key.
    s.resumeOnKey = false;
    if (s.programMode || !s.backend) return;
    s.programMode = true;
    s.composeNeeded = true;
    s.backend->enter();
}

bool inProgramMode() {
    return state().programMode;
}

void beforeChild() {
    leaveProgramMode();
}

void afterChild() {
    State& s = state();
    s.userLineOpen = true;  // whatever the child left on its last line
    if (!s.programMode) s.resumeOnKey = true;
}

void stopVideo() {
    State& s = state();
    leaveProgramMode();
    // The backend object is kept, so stop() can reach it again when exit runs this after an
    // explicit call.
    if (s.backend) s.backend->stop();
}

}  // namespace kit
