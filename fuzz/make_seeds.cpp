// Writes the seed corpora of the fuzz harnesses: the art sources and the
// compiled screen streams as they stand, generated art-like streams, and a
// few hand-made edge cases.
//   fuzz_seeds OUTDIR FILE...   (FILE: *.ans sources and *.stream streams)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "art_like_stream.h"

namespace {

void writeSeed(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A SAUCE record (and optionally a comment block) for an 80-column ANSI file.
std::string withSauce(const std::string& text, int commentLines) {
    std::string file = text + "\x1a";
    if (commentLines > 0) {
        file += "COMNT";
        file += std::string(static_cast<std::size_t>(64 * commentLines), ' ');
    }
    std::string sauce(128, '\0');
    sauce.replace(0, 7, "SAUCE00");
    sauce.replace(7, 10, "Seed title");
    sauce.replace(82, 8, "20261222");
    sauce[94] = 1;   // character data
    sauce[95] = 1;   // ANSI
    sauce[96] = 80;  // width
    sauce[104] = static_cast<char>(commentLines);
    return file + sauce;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: fuzz_seeds OUTDIR FILE...\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const char* harness : {"console", "pipe_writer", "art_source", "key_decoder", "terminal_frame"})
        std::filesystem::create_directories(out / harness);

    int n = 0;
    auto console = [&](unsigned char rowsChoice, unsigned char flags, const std::string& bytes) {
        std::string seed;
        seed += static_cast<char>(rowsChoice);
        seed += static_cast<char>(flags);
        seed += static_cast<char>(n * 37);
        writeSeed(out / "console" / ("seed-" + std::to_string(n++)), seed + bytes);
    };
    for (int i = 1; i < argc - 1; ++i) {
        const std::string path = argv[i + 1];
        const std::string bytes = readBytes(path);
        if (path.ends_with(".ans")) {
            writeSeed(out / "art_source" / std::filesystem::path(path).filename(), bytes);
            console(0, 0, bytes.substr(0, 4096));
        } else {
            console(2, 0, bytes.substr(0, 4096));
            console(0, 2, bytes.substr(bytes.size() > 4096 ? bytes.size() - 4096 : 0));
        }
    }
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const std::string stream = streamgen::artLikeStream(256u * seed, seed, seed % 2 ? 25 : 50);
        console(static_cast<unsigned char>(seed), static_cast<unsigned char>(seed), stream);
        writeSeed(out / "art_source" / ("generated-" + std::to_string(seed) + ".ans"),
                  withSauce(stream + "\x1b[0m\r\n", static_cast<int>(seed % 3)));
    }
    // Edge cases: C1 bytes in and out of sequences, long and many parameters,
    // private markers, the wrap at column 80, moves past every edge.
    console(0, 0, "\x80\x9b\x1b[\x85m\x9f\x1b[31\x90;1m\x8d\x8a");
    console(1, 2, std::string(80, '\xdb') + "\x1b[A\x1b[79C\xdc\r\n\x1b[s\r\n\x1b[u\xdf");
    console(3, 0, "\x1b[99999;99999H\x1b[255D\x1b[255A\x1b[9999B\x1b[9999C\xb0");
    console(4, 1, "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17m\x1b[?25l\x1b[=3h\x1b[>c\x1b[ q\x1b[;;H");
    console(0, 0, "\x1b[2J\x1b[1K\x1b[2K\x1b[0J\x1b[1J\x1b[5J\x1b[7;8m\x1b[22;25;27;28;39;49m\x1b\x1b[H\x1b" "c");

    int p = 0;
    auto piped = [&](unsigned char flags, const std::string& text) {
        writeSeed(out / "pipe_writer" / ("seed-" + std::to_string(p++)), std::string(1, static_cast<char>(flags)) + text);
    };
    piped(0, std::string("|15\xDA\xC4|07\xC4|08\xC4 |09ANSi|01: |03VaLMoRiX") + '\0' +
                 "|15\xDA\xC4|07\xC4|08\xC4 |09Coding|01: |03ZoRBiT");
    piped(1, "|00|16|99|1|");
    piped(2, std::string(300, 'x') + "|12");
    piped(0, "\x07\x08\x08\r\n\x1b[31m\t|05end|");
    piped(0x80, "|14break");

    // Keys as terminals send them: letters, UTF-8, Ctrl-C, a lone Esc, and
    // function and cursor keys in their many forms.
    int k = 0;
    auto keys = [&](const std::string& bytes) {
        writeSeed(out / "key_decoder" / ("seed-" + std::to_string(k)), std::string{static_cast<char>(k * 29), 3} + bytes);
        ++k;
    };
    keys("hello \r\t\x7f\x08\x03");
    keys("\x1b[A\x1b[B\x1b[C\x1b[D\x1bOH\x1bOF\x1b[H\x1b[F");
    keys("\x1bOP\x1bOQ\x1b[11~\x1b[15~\x1b[24~\x1b[[A\x1b[[E\x1b[2~\x1b[3~\x1b[5~\x1b[6~");
    keys("\x1b[1;5C\x1b[1;2P\x1b[97;5u\x1b[27u\x1b[13;2u\x1b[200~paste\x1b[201~");
    keys("\xc3\xa9\xe2\x96\x88\xe2\x82\xac\xf0\x9f\x98\x80\x1b\x1b\x1bx\x1b[");

    // Display changes for the terminal frames: depth, terminal size and font,
    // then operations (see the harness), art drawn through the console.
    int f = 0;
    auto frames = [&](const std::string& bytes) {
        writeSeed(out / "terminal_frame" / ("seed-" + std::to_string(f++)), bytes);
    };
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        std::string ops;
        ops += static_cast<char>(seed & 1);
        ops += static_cast<char>(seed % 2 ? 49 : 24);  // 50 or 25 terminal rows
        ops += static_cast<char>(79);                 // 80 columns
        ops += static_cast<char>(seed % 3 == 0 ? 0 : 1);
        const std::string art = streamgen::artLikeStream(1200, seed, 50);
        for (std::size_t at = 0; at < art.size(); at += 60) {
            ops += static_cast<char>(1);
            ops += static_cast<char>(60);
            ops += art.substr(at, 60);
            if ((at / 60) % 4 == 3) ops += static_cast<char>(7);
        }
        ops += std::string("\x02\x07\x3f\x00\x00\x07", 6);  // a palette register, then a frame
        ops += std::string("\x04\x06\x07\x07\x05\x18\x4f\x07\x03\x00\x07", 11);
        frames(ops);
    }
    return 0;
}
