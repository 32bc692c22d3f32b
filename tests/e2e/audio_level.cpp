// Loudness of a stretch of the sound the game wrote through SDL's disk audio
// driver (32-bit float stereo samples): "quorix_audio_level FILE FROM TO" prints
// the RMS and the peak of bytes FROM..TO, rounded down to whole frames.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE FROM TO\n", argv[0]);
        return 2;
    }
    constexpr long kFrameBytes = 2 * sizeof(float);
    const long from = std::atol(argv[2]) / kFrameBytes * kFrameBytes;
    const long to = std::atol(argv[3]) / kFrameBytes * kFrameBytes;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in || to <= from) {
        std::fprintf(stderr, "cannot read %s from %ld to %ld\n", argv[1], from, to);
        return 2;
    }
    std::vector<float> samples(static_cast<std::size_t>(to - from) / sizeof(float));
    in.seekg(from);
    if (!in.read(reinterpret_cast<char*>(samples.data()), to - from)) {
        std::fprintf(stderr, "%s is shorter than %ld bytes\n", argv[1], to);
        return 2;
    }
    double sum = 0, peak = 0;
    for (const float x : samples) {
        if (!std::isfinite(x)) {
            std::fprintf(stderr, "not float samples\n");
            return 2;
        }
        sum += static_cast<double>(x) * x;
        peak = std::fmax(peak, std::fabs(x));
    }
    std::printf("%.6f %.6f\n", std::sqrt(sum / static_cast<double>(samples.size())), peak);
    return 0;
}
