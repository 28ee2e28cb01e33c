// Runs a fuzz target once over every file of the corpus folders named on the command line, as
// libFuzzer would run it on them, so that the test build replays the corpora without libFuzzer.
// Fails when a folder holds no file: a corpus that went missing must not pass unnoticed.
#include "fuzz/FuzzTarget.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        if (files.empty()) {
            std::cerr << argv[i] << ": no corpus files\n";
            return 1;
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream stream(file, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(stream), {}};
            std::cout << file.filename().string() << std::endl; // names the input should it crash
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        }
    }
    return 0;
}
