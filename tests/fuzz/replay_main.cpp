// Corpus replay for builds without libFuzzer: runs a fuzz target once over every file in the folders
// (or files) named on the command line, so a committed input that once broke a reader keeps being
// checked by the ordinary test run. A fault aborts, as it would under libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{
bool Replay(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "%s: cannot read the input\n", path.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A heap copy of exactly the input's size, so a read past its end is caught as under libFuzzer.
    std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    static const std::uint8_t kNoBytes = 0; // libFuzzer hands an empty input a valid pointer too
    LLVMFuzzerTestOneInput(input.empty() ? &kNoBytes : input.data(), input.size());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path arg = argv[i];
        if (std::filesystem::is_directory(arg))
        {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
            {
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
            }
        }
        else
        {
            inputs.push_back(arg);
        }
    }
    if (inputs.empty())
    {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    std::size_t replayed = 0;
    for (const auto& path : inputs)
        replayed += Replay(path) ? 1 : 0;
    std::fprintf(stderr, "replayed %zu of %zu inputs\n", replayed, inputs.size());
    return replayed == inputs.size() ? 0 : 1;
}
