// Argon2id password hashing with a cap on how many hashes run at once.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veyrak::standin {

enum class PasswordCost {
    interactive,  // the library's interactive limits: what real accounts use
    cheap,        // the minimum limits: accounts made by tests and test hooks, so suites stay fast
};

// How long a request waits for a hashing slot before it is refused rather than queued without end.
inline constexpr std::chrono::seconds kHashingWait{5};

// No hashing slot came free within kHashingWait.
class HashingBusy : public std::runtime_error {
  public:
    HashingBusy() : std::runtime_error("every password hashing slot stayed busy") {}
};

class PasswordHasher {
  public:
    explicit PasswordHasher(PasswordCost cost);

    // These throw HashingBusy when no slot comes free in time.
    std::string hash(std::string_view password) const;
    // The hash text carries its own parameters, so cheap and interactive hashes both verify here.
    bool verify(std::string_view hash, std::string_view password) const;
    // Spends the time of a verification without an account, so an unknown name answers as slowly as
    // a known one.
    void verify_nothing(std::string_view password) const;

    PasswordCost cost() const { return cost_; }

  private:
    PasswordCost cost_;
};

}  // namespace veyrak::standin
