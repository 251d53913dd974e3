#pragma once
// Independent pieces of work side by side on every core: the records of a
// set are checked and solved each on its own.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace slidecoop::levelkit {

// Calls work(i) for every i in [0, count), on as many threads as there are
// cores. Each call must touch only what belongs to its i. The first
// exception (by i) is thrown again once every call has ended.
template <class Work>
void OnAllCores(std::size_t count, const Work& work) {
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i; (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    const std::size_t threads = std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
    run();
    for (auto& helper : helpers) helper.join();
    for (auto& error : errors)
        if (error) std::rethrow_exception(error);
}

}  // namespace slidecoop::levelkit
