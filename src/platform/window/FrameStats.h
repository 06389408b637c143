#pragma once
// Frame statistics of a windowed run: how many frames, frames per wall-clock second, the
// median and 99th percentile of the main thread's own time per frame (the CPU time the frame
// thread spent on events, the game step, gathering and submitting the drawing; time the GL
// driver's worker threads spend rasterising is not counted), and the same of the wall-clock
// time per frame, from the start of its events to the end of its swap (the rasterising and
// the wait for it included).
#include <string>
#include <vector>

namespace platform::window {

class FrameStats {
  public:
    void record(double mainThreadMs) { samples_.push_back(mainThreadMs); }
    void record(double mainThreadMs, double wallMs) {
        samples_.push_back(mainThreadMs);
        wall_.push_back(wallMs);
    }
    void setWallSeconds(double s) { wallSeconds_ = s; }

    long frames() const { return static_cast<long>(samples_.size()); }
    double fps() const;
    // Nearest-rank percentile of the recorded frame times, p in 0..100; 0 without frames.
    double percentile(double p) const;
    // The same of the wall-clock frame times.
    double wallPercentile(double p) const;
    // "frames: N fps: X frame_ms_p50: Y frame_ms_p99: Z wall_ms_p50: A wall_ms_p99: B"
    std::string line() const;
    // Nearest-rank percentile of any list of samples.
    static double percentileOf(std::vector<double> samples, double p);

    // CPU time of the calling thread, in milliseconds.
    static double threadCpuMs();

  private:
    std::vector<double> samples_;
    std::vector<double> wall_;
    double wallSeconds_ = 0;
};

}  // namespace platform::window
