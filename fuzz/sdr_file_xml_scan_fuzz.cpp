// Fuzz target of the bounds scan of document XML, against libexpat fed the same pieces (see
// sdr_file_xml_scan_against_expat.h for what must hold). The first byte says how the rest, the
// document, is cut: its low three bits the number of cuts (7: a piece a byte), and the cuts
// come from the bytes after it, each a fraction of the document in 256ths. Small limits let
// short inputs pass them.
#include "sdr_file_xml_scan_against_expat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t cuts = data[0] & 7;
    if (size < 1 + (cuts == 7 ? 0 : cuts))
        return 0;
    const size_t head = 1 + (cuts == 7 ? 0 : cuts);
    const std::string document(reinterpret_cast<const char*>(data + head), size - head);
    // The parser reads such a document as UTF-16; the reader refuses it before it is scanned.
    if (SDR_FILE_XML_SCAN::opens_as_utf16(document.data(), qint64(document.size())))
        return 0;
    std::vector<qint64> pieces;
    if (cuts == 7)
    {
        for (size_t i = 1; i < document.size(); ++i)
            pieces.push_back(qint64(i));
    }
    else
    {
        for (size_t i = 0; i < cuts; ++i)
            pieces.push_back(qint64(document.size() * data[1 + i] / 256));
    }
    const std::string problem =
        sdr_file_xml_scan_against_expat::compare(document, pieces, SDR_FILE_XML_SCAN::LIMITS{8, 16, 32, 64});
    if (!problem.empty())
    {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
