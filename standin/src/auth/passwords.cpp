// Argon2id through libsodium. Each hash takes ~200 ms of one core and 64 MiB, and running more than
// two at once gains nothing on this kind of machine, so a process-wide semaphore lets at most two
// run.
#include "auth/passwords.hpp"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>

namespace veyrak::standin {

namespace {

std::counting_semaphore<2>& hashing_slots() {
    static std::counting_semaphore<2> slots(2);
    return slots;
}

class HashingSlot {
  public:
    HashingSlot() {
        if (!hashing_slots().try_acquire_for(kHashingWait)) throw HashingBusy();
    }
    ~HashingSlot() { hashing_slots().release(); }
    HashingSlot(const HashingSlot&) = delete;
    HashingSlot& operator=(const HashingSlot&) = delete;
};

std::string hash_with(std::string_view password, unsigned long long operations, size_t memory) {
    char text[crypto_pwhash_STRBYTES];
    HashingSlot slot;
    if (crypto_pwhash_str(text, password.data(), password.size(), operations, memory) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return text;
}

// A fixed hash of the current cost that unknown names are checked against.
const std::string& decoy_hash(PasswordCost cost) {
    static const std::string interactive =
        hash_with("decoy", crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    static const std::string cheap =
        hash_with("decoy", crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    return cost == PasswordCost::interactive ? interactive : cheap;
}

}  // namespace

PasswordHasher::PasswordHasher(PasswordCost cost) : cost_(cost) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string PasswordHasher::hash(std::string_view password) const {
    if (cost_ == PasswordCost::interactive) {
        return hash_with(password, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                         crypto_pwhash_MEMLIMIT_INTERACTIVE);
    }
    return hash_with(password, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
}

bool PasswordHasher::verify(std::string_view hash, std::string_view password) const {
    const std::string terminated(hash);
    HashingSlot slot;
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::verify_nothing(std::string_view password) const {
    verify(decoy_hash(cost_), password);
}

}  // namespace veyrak::standin
