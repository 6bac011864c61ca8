// The fuzzer's own check, without libFuzzer: each file named is fed to it
// once, as the fuzzer feeds an input. A mismatch traps, right after the
// file's name on standard error, so the suite fails where the fuzz run
// would have.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: ulang_korpus FILE...\n";
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const char* jalur = argv[i];
        std::ifstream berkas(jalur, std::ios::binary);
        if (!berkas) {
            std::cerr << jalur << ": cannot be read\n";
            return 1;
        }
        const std::string isi{std::istreambuf_iterator<char>(berkas), std::istreambuf_iterator<char>()};
        std::cerr << jalur << '\n';
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(isi.data()), isi.size());
    }
    return 0;
}
