#pragma once
// The cells of a TMX tile layer from the text of its <data> element: CSV, or
// base64 of little-endian 32-bit global ids, uncompressed or compressed with
// zlib, gzip or (where the library was found at build time) zstd. The
// decompression is zlib's (and libzstd's); the output never grows beyond the
// layer's cells, so a small hostile input cannot claim a large amount of
// memory.

#include "core/map/file_result.h"

#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mapedit {

// Whether this build reads zstd-compressed layers.
bool TmxZstdAvailable();

// Fills `gids` with exactly `cells` ids, or fails with a reason (naming the
// encoding or compression and what is wrong) that the caller prefixes with
// the layer's name.
FileResult DecodeTmxLayerData(const std::string& encoding, const std::string& compression, QStringView text,
                              size_t cells, std::vector<uint32_t>& gids);
// The same of the text as UTF-8 bytes.
FileResult DecodeTmxLayerData(const std::string& encoding, const std::string& compression, std::string_view utf8,
                              size_t cells, std::vector<uint32_t>& gids);

} // namespace mapedit
