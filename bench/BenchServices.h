#pragma once
// The platform services the benchmarks run the core on: a clock stopped on
// the exercise's date, and dialogs that answer every question the same way.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Services.h"

namespace qnr::bench {

class BenchClock final : public platform::Clock {
public:
    double localDayNumber() override { return 37360.5; }
    std::uint32_t tickMs() override { return 1; }
    std::uint64_t performanceCounter() override { return ++n; }
    platform::TimeZoneInfo timeZone() override { return {}; }
    std::uint64_t n = 1;
};

class QuietDialogs final : public platform::Dialogs {
public:
    explicit QuietDialogs(platform::Answer answer = platform::Answer::No) : answer_(answer) {}
    platform::Answer ask(const platform::Message&) override { return answer_; }
    void beep() override {}
    std::optional<std::string> inputLine(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }

private:
    platform::Answer answer_;
};

}  // namespace qnr::bench
