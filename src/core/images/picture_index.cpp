/*
 * Writes a picture index as text and reads one back into a PictureIndex. FormatPictureIndex prints
 * the header, the optional source and colour lines, the count, the palette only when there is one,
 * and one line per picture in ascending number order. ParsePictureIndex reads the same records
 * line by line into the given index and stops at the first line it cannot read.
 */
#include "core/images/picture_index.h"

#include <cstdio>
#include <sstream>

namespace mapedit {

std::string FormatPictureIndex(const PictureIndex& index) {
    std::ostringstream out;
    out << "mapedit-pictures 1\n";
    if (!index.source.empty()) out << "source " << index.source << "\n";
    if (index.colours) out << "colours " << index.colours << "\n";
    out << "count " << index.count << "\n";
    if (!index.palette.empty()) {
        out << "palette";
        char hex[8];
        for (uint32_t c : index.palette) {
            // Six lowercase hex digits plus the terminating zero fit the 8-byte buffer.
            std::snprintf(hex, sizeof hex, "%06x", unsigned(c & 0xFFFFFF));
            out << ' ' << hex;
        }
        out << "\n";
    }
    for (const auto& [n, p] : index.pictures)
        out << "picture " << n << ' ' << p.width << ' ' << p.height << ' ' << p.xOffset << ' ' << p.yOffset << "\n";
    return out.str();
}

// Fields are only set, never cleared first, so anything the text leaves out keeps the value the
// index already held.
bool ParsePictureIndex(const std::string& text, PictureIndex& index, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Lines ending in CR LF read the same as lines ending in LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::string key;
        // Blank lines and lines starting with '#' are skipped but still counted, so error messages
        // give the right line number.
        if (!(fields >> key) || key[0] == '#') continue;
        bool ok = true;
        if (key == "mapedit-pictures") {
            int version = 0;
            ok = bool(fields >> version) && version == 1;
        } else if (key == "source") {
            // The source keeps the rest of the line, spaces included.
            std::getline(fields >> std::ws, index.source);
        } else if (key == "colours") {
            ok = bool(fields >> index.colours);
        } else if (key == "count") {
            ok = bool(fields >> index.count) && index.count >= 0 && index.count <= 65535;
        } else if (key == "palette") {
            // A later palette line replaces an earlier one; each line must hold 256 six-character
            // tokens that the hex conversion takes whole.
            index.palette.clear();
            std::string hex;
            while (ok && fields >> hex) {
                size_t used = 0;
                try {
                    index.palette.push_back(uint32_t(std::stoul(hex, &used, 16)) & 0xFFFFFF);
                } catch (...) {
                    ok = false;
                }
                ok = ok && used == hex.size() && hex.size() == 6;
            }
            ok = ok && index.palette.size() == 256;
        } else if (key == "picture") {
            int n = 0;
            PictureEntry p;
            // Picture numbers run from 0 to 65534; a repeated number keeps the last line, and
            // extra fields after the offsets are ignored.
            ok = bool(fields >> n >> p.width >> p.height >> p.xOffset >> p.yOffset) && n >= 0 && n < 65535;
            // The library stores offsets in 16 bits; a wider one would come
            // back as another number.
            for (int offset : {p.xOffset, p.yOffset})
                if (ok && (offset < kMinPictureOffset || offset > kMaxPictureOffset)) {
                    error = "line " + std::to_string(number) + ": the offset " + std::to_string(offset) +
                            " is outside " + std::to_string(kMinPictureOffset) + " to " +
                            std::to_string(kMaxPictureOffset) + ": " + line;
                    return false;
                }
            if (ok) index.pictures[n] = p;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + " cannot be read: " + line;
            return false;
        }
    }
    return true;
}

} // namespace mapedit
