// velmora: the starter. Starts velmain from its own folder, which becomes the
// current directory, and hands it its own command line.
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path OwnFolder()
{
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

}  // namespace

int main(int argc, char** argv)
{
    const auto folder = OwnFolder();
    const auto velmain = (folder / "velmain").string();
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "velmora: cannot enter %s: %s\n", folder.c_str(), std::strerror(errno));
        return 1;
    }
    std::vector<char*> args;
    args.push_back(const_cast<char*>(velmain.c_str()));
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);

    pid_t child = 0;
    const int rc = posix_spawn(&child, velmain.c_str(), nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        std::fprintf(stderr, "velmora: cannot start %s: %s\n", velmain.c_str(), std::strerror(rc));
        return 1;
    }
    return 0;
}
