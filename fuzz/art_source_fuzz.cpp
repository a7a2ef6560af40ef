// artc's reading of an ANSI art file (SAUCE record, comment block, text) and
// its cutting of the picture into records, under any file.
//
// Any problem must come out as an ArtError, never as another exception or a
// crash. A picture that reads and encodes must come back cell for cell when
// its records are played on the console, and the stream must keep the rules
// that `artc lint` checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "art_error.h"
#include "encoder.h"
#include "source.h"
#include "stream_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    artc::Picture picture;
    try {
        const artc::Source source = artc::splitSource(file);
        if (source.text.size() > file.size()) std::abort();
        picture = artc::interpretSource(source);
    } catch (const artc::ArtError&) {
        return 0;  // refused with a reason: fine
    }
    if (picture.rows <= 0 || picture.rows >= artc::canvasRows ||
        picture.cells.size() != static_cast<std::size_t>(picture.rows * artc::screenColumns))
        std::abort();

    std::vector<std::string> records;
    try {
        records = artc::encodePicture(picture, artc::EncodeOptions{(data[0] & 1) != 0});
    } catch (const artc::ArtError&) {
        return 0;  // a picture the stitching rules cannot carry
    }
    for (const std::string& record : records)
        if (record.size() > static_cast<std::size_t>(artc::maxRecordBytes)) std::abort();
    const std::string stream = artc::recordStream(records);

    artc::Screen canvas(0);
    canvas.write(stream);
    const artc::Picture replayed = artc::captureArt(canvas);
    if (replayed.rows != picture.rows) std::abort();
    for (std::size_t i = 0; i < picture.cells.size(); ++i)
        if (replayed.cells[i].character != picture.cells[i].character ||
            replayed.cells[i].attribute != picture.cells[i].attribute)
            std::abort();  // the records draw another picture

    if (!artc::checkStream(stream).violations.empty()) std::abort();
    return 0;
}
