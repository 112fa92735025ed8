/*
 * Copies each field the edit sets onto the record and leaves unset ones alone. The only rule
 * linking two fields is the API key, which depends on whether the base URL's origin changes.
 */
#include "fleet/endpoint_changes.hpp"

#include "fleet/upstream_address.hpp"

namespace veyrak::standin {

namespace {

std::optional<std::string> origin_of(const std::string& base_url) {
    const auto address = parse_upstream_address(base_url);
    if (!address) return std::nullopt;
    return address->origin;
}

}  // namespace

void apply_endpoint_changes(EndpointRecord& record, const EndpointChanges& changes) {
    if (changes.base_url) {
        if (!changes.api_key && origin_of(*changes.base_url) != origin_of(record.base_url))
            record.api_key.reset();
        record.base_url = *changes.base_url;
    }
    if (changes.api_key) record.api_key = changes.api_key;
    if (changes.name) record.name = *changes.name;
    if (changes.enabled) record.enabled = *changes.enabled;
    if (changes.weight) record.weight = *changes.weight;
    if (changes.request_overrides) record.request_overrides = *changes.request_overrides;
}

}  // namespace veyrak::standin
