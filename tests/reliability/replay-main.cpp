/*
 * replay-main.cpp --
 *
 *	A plain main for a fuzz target: feeds it every file named on the
 *	command line, or every file in a directory named there, one input per
 *	file, the way libFuzzer replays a corpus.  A failing check stops the
 *	process (the target aborts); a missing directory is no error, so an
 *	empty regression directory may be left out of the tree.
 */

#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

/* The files to replay under path: itself, or a directory's regular files. */
std::vector<std::string> InputsOf(const std::string &path)
{
    std::vector<std::string> inputs;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return inputs;
    }
    if (!S_ISDIR(st.st_mode)) {
        inputs.push_back(path);
        return inputs;
    }
    if (DIR *dir = opendir(path.c_str())) {
        while (struct dirent *entry = readdir(dir)) {
            std::string file = path + "/" + entry->d_name;
            if (entry->d_name[0] != '.' && stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                inputs.push_back(file);
            }
        }
        closedir(dir);
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

}  // namespace

int main(int argc, char **argv)
{
    size_t replayed = 0;
    for (int i = 1; i < argc; i++) {
        for (const std::string &file : InputsOf(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            fprintf(stderr, "replay %s (%zu bytes)\n", file.c_str(), bytes.size());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
            replayed++;
        }
    }
    printf("replayed %zu inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
