#include <cstdio>
#include <string>
int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "compile") {
        std::FILE* in = std::fopen(argv[2], "rb");
        std::FILE* out = std::fopen(argv[3], "wb");
        if (!in || !out) return 1;
        char buf[4096]; size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) std::fwrite(buf, 1, n, out);
        std::fclose(in); std::fclose(out);
    }
    return 0;
}
