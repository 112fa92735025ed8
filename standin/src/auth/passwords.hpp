// Argon2id password hashing with a cap on how many hashes run at once.
#pragma once

#include <string>
#include <string_view>

namespace veyrak::standin {

enum class PasswordCost {
    interactive,  // the library's interactive limits: what real accounts use
    cheap,        // the minimum limits: accounts made by tests and test hooks, so suites stay fast
};

class PasswordHasher {
  public:
    explicit PasswordHasher(PasswordCost cost);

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
