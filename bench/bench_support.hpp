// Shared by the benchmark programs: heap allocation counting, scratch content folders, the
// scene of N boxes, and median timing of two sides run alternately.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// Heap allocations made since the program started (every operator new counts).
inline std::atomic<long> allocations{0};

// Whether operator new is counted (not under AddressSanitizer, which owns it).
inline bool allocationsCounted() {
#if defined(BENCH_COUNT_ALLOCATIONS) && !defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

inline bool quick() {
    const char* q = std::getenv("BENCH_QUICK");
    return q && *q && *q != '0';
}

// Iterations of a benchmark: a few when CI only checks that it runs.
inline int iterations(int full) {
    return quick() ? std::min(full, 3) : full;
}

using Clock = std::chrono::steady_clock;
inline double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// A folder with scenes/ for generated scene files; removed at exit.
inline const std::filesystem::path& scratchContent() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("bench-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "scenes");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("bench-content-" + std::to_string(::getpid())),
                                        ec);
        });
        return d;
    }();
    return dir;
}

// Box columns eight high on a wide ground; positions are short binary fractions so that both
// sides of a comparison build bit-identical shapes.
inline std::string boxesScene(int n) {
    const int high = 8;
    int cols = (n + high - 1) / high;
    float width = cols * 0.75f + 4;
    std::string s = R"({"objects":[{"name":"ground","transform":{"position":[)" +
                    std::to_string(width * 0.5f - 2) +
                    R"(,-0.5,0]},"components":[{"type":"BoxCollider2D","fields":{"size":[)" +
                    std::to_string(width) + R"(,1]}}]})";
    for (int i = 0; i < n; ++i) {
        float x = (i / high) * 0.75f, y = 0.265625f + (i % high) * 0.515625f;
        s +=
            R"(,{"name":"box","transform":{"position":[)" + std::to_string(x) + "," +
            std::to_string(y) +
            R"(,0]},"components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D","fields":{"size":[0.5,0.5]}}]})";
    }
    return s + "]}";
}

inline std::string writeBoxesScene(int n) {
    std::string name = "boxes" + std::to_string(n);
    std::ofstream(scratchContent() / "scenes" / (name + ".json")) << boxesScene(n);
    return name;
}

// One figure the project holds itself to, printed as a line beside its floor (what it is
// measured against) and its goal; scripts/bench gathers these lines into one table at the end.
// `verdict` is empty where one row alone cannot tell (a goal across rows).
inline void figure(const std::string& what, const std::string& measured, const std::string& floor,
                   const std::string& goal, const std::string& verdict) {
    std::printf("figure | %s | %s | %s | %s | %s\n", what.c_str(), measured.c_str(), floor.c_str(),
                goal.c_str(), verdict.c_str());
    std::fflush(stdout);
}

inline std::string verdict(bool met) {
    return met ? "met" : "NOT MET";
}

inline std::string fixed(double v, int digits = 2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace bench

// Counting allocator: defined once per program, in the file that includes this with
// BENCH_COUNT_ALLOCATIONS set. Left out under AddressSanitizer, which owns operator new.
#if defined(BENCH_COUNT_ALLOCATIONS) && !defined(__SANITIZE_ADDRESS__)
#define BENCH_ALLOCATIONS_COUNTED 1
#include <new>
void* operator new(std::size_t n) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
