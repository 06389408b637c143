/*
 * Bridges the C++ mixer and a ScriptProcessor node. The node's callback calls back into C++ with a
 * heap buffer, the mixer fills it through gAudio, and the script splits the interleaved samples
 * into the two output channels. The context, node and buffer live in Module.racerAudio between
 * open and close. Two flags track the C++ side separately, as the mixer can be the backend with no
 * context open.
 */
#include "platform/window/browser/BrowserAudio.h"

#include <emscripten.h>

#include "platform/core/Log.h"

namespace platform::window {

namespace {

BrowserAudio* gAudio = nullptr;  // the one the processing node fills from

}  // namespace

// Called from the script as _racerBrowserAudioFill; EMSCRIPTEN_KEEPALIVE exports it, since no C++
// code refers to it. The call carries no object, hence gAudio.
extern "C" EMSCRIPTEN_KEEPALIVE void racerBrowserAudioFill(float* out, int frames) {
    if (gAudio) gAudio->fill(out, frames);
}

// clang-format off
EM_JS(int, browserAudioOpen, (int rate, int frames), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try { context = new Context({sampleRate: rate}); } catch (e) { context = new Context(); }
    var node = context.createScriptProcessor(frames, 0, 2);
    var buffer = _malloc(frames * 2 * 4);
    node.onaudioprocess = function(event) {
        var left = event.outputBuffer.getChannelData(0);
        var right = event.outputBuffer.getChannelData(1);
        var n = left.length;
        _racerBrowserAudioFill(buffer, n);
        // HEAPF32 is indexed in floats, so the byte address is divided by 4. Frame i has its left
        // sample at 2i and its right at 2i + 1.
        var mixed = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + 2 * n);
        var peak = 0;
        for (var i = 0; i < n; ++i) {
            left[i] = mixed[2 * i];
            right[i] = mixed[2 * i + 1];
            peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
        }
        // What was heard, for the page's tests: blocks played and the loudest sample.
        Module.racerAudio.blocks++;
        Module.racerAudio.peak = Math.max(Module.racerAudio.peak, peak);
    };
    node.connect(context.destination);
    Module.racerAudio = {context: context, node: node, buffer: buffer, blocks: 0, peak: 0, wanted: true};
    return 1;
});
EM_JS(void, browserAudioClose, (), {
    var a = Module.racerAudio;
    if (!a) return;
    a.node.disconnect();
    a.node.onaudioprocess = null;
    a.context.close();
    _free(a.buffer);
    Module.racerAudio = null;
});
// `wanted` tells the page's own gesture handler (BrowserPre.js) whether it may start the sound.
EM_JS(void, browserAudioResume, (), {
    if (!Module.racerAudio) return;
    Module.racerAudio.wanted = true;
    Module.racerAudio.context.resume();
});
EM_JS(void, browserAudioSuspend, (), {
    if (!Module.racerAudio) return;
    Module.racerAudio.wanted = false;
    Module.racerAudio.context.suspend();
});
EM_JS(int, browserAudioRunning, (), {
    return Module.racerAudio && Module.racerAudio.context.state === 'running' ? 1 : 0;
});
// clang-format on

bool BrowserAudio::open() {
    // Done before the context is tried, so the mixer stays the backend even when open returns
    // false.
    if (!backendSet_) {
        platform::setAudioBackend(&mixer_);
        backendSet_ = true;
    }
    if (open_) return true;
    // A ScriptProcessor's block: 2048 frames, under 50 ms at 44.1 kHz.
    if (!browserAudioOpen(Clip::kSampleRate, 2048)) {
        platform::Log::error("audio: this browser has no Web Audio; the game plays silently");
        return false;
    }
    gAudio = this;
    open_ = true;
    platform::Log::info("audio: playing through Web Audio (from the first touch, click or key)");
    return true;
}

void BrowserAudio::close() {
    if (open_) {
        browserAudioClose();
        gAudio = nullptr;
        open_ = false;
    }
    if (backendSet_) {
        // A backend that someone else has set since then is left in place.
        if (&platform::audioBackend() == &mixer_) platform::setAudioBackend(nullptr);
        backendSet_ = false;
    }
}

void BrowserAudio::resume() {
    if (open_) browserAudioResume();
}

void BrowserAudio::suspend() {
    if (open_) browserAudioSuspend();
}

bool BrowserAudio::running() const {
    return open_ && browserAudioRunning();
}

}  // namespace platform::window
