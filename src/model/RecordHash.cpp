/*
 * Hashes two record types by passing the seed from field to field, with textHash for text so that
 * canonically equivalent values hash alike.
 */
#include "model/AccountRecords.h"
#include "model/LinkPageRecords.h"

namespace vundel {

size_t qHash(const BusinessCategory& category, size_t seed) {
    seed = textHash(category.slug, seed);
    seed = textHash(category.label, seed);
    return ::qHash(category.canGoLive, seed);
}

size_t qHash(const Social& social, size_t seed) {
    seed = textHash(social.network, seed);
    return textHash(social.url, seed);
}

} // namespace vundel
