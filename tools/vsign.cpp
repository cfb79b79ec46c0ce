// Signs remote packages and checks their signatures.
//   vsign keygen PUBLIC_FILE SECRET_FILE   new key pair; prints the public key
//   vsign sign SECRET_FILE FILE            writes FILE.sig
//   vsign verify PUBLIC_FILE FILE [SIG]    exit 0 when SIG (default FILE.sig) matches
// The secret key never enters the repository: release builds keep it offline
// and tests make a throwaway pair.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "platform/core/file_system.h"
#include "platform/net/signing.h"

using namespace vella;

namespace {

std::optional<std::string> readFile(const std::string& path) {
    FileRead r = realFileSystem().read(path);
    if (!r.ok()) return std::nullopt;
    return std::move(r.bytes);
}

bool writeFile(const std::string& path, const std::string& text, bool secret) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | (secret ? O_EXCL : O_TRUNC), secret ? 0600 : 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

// Asked for, the usage goes to standard output and is no error.
int usage(bool asked = false) {
    std::fprintf(asked ? stdout : stderr,
                 "usage: vsign keygen PUBLIC_FILE SECRET_FILE\n"
                 "       vsign sign SECRET_FILE FILE\n"
                 "       vsign verify PUBLIC_FILE FILE [SIG]\n");
    return asked ? 0 : 2;
}

bool askedForHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

Bytes toBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    if (argc == 2 && askedForHelp(cmd)) return usage(true);
    if (cmd == "keygen" && argc == 4) {
        KeyPair kp = KeyPair::generate();
        if (!writeFile(argv[3], kp.secretKey.toText() + "\n", true)) {
            std::fprintf(stderr, "vsign: cannot create %s (it must not exist yet)\n", argv[3]);
            return 1;
        }
        if (!writeFile(argv[2], kp.publicKey.toText() + "\n", false)) {
            std::fprintf(stderr, "vsign: cannot write %s\n", argv[2]);
            return 1;
        }
        std::printf("%s\n", kp.publicKey.toText().c_str());
        return 0;
    }
    if (cmd == "sign" && argc == 4) {
        auto keyText = readFile(argv[2]);
        auto key = keyText ? SecretKey::fromText(*keyText) : std::nullopt;
        if (!key) {
            std::fprintf(stderr, "vsign: %s is not a secret key file\n", argv[2]);
            return 1;
        }
        auto data = readFile(argv[3]);
        if (!data) {
            std::fprintf(stderr, "vsign: cannot read %s\n", argv[3]);
            return 1;
        }
        const std::string sigPath = std::string(argv[3]) + ".sig";
        if (!writeFile(sigPath, signDetached(toBytes(*data), *key) + "\n", false)) {
            std::fprintf(stderr, "vsign: cannot write %s\n", sigPath.c_str());
            return 1;
        }
        return 0;
    }
    if (cmd == "verify" && (argc == 4 || argc == 5)) {
        auto keyText = readFile(argv[2]);
        auto key = keyText ? PublicKey::fromText(*keyText) : std::nullopt;
        if (!key) {
            std::fprintf(stderr, "vsign: %s is not a public key file\n", argv[2]);
            return 1;
        }
        auto data = readFile(argv[3]);
        auto sig = readFile(argc == 5 ? argv[4] : std::string(argv[3]) + ".sig");
        if (!data || !sig) {
            std::fprintf(stderr, "vsign: cannot read the file or its signature\n");
            return 1;
        }
        std::string why;
        if (!verifyPackage(toBytes(*data), *sig, *key, &why)) {
            std::fprintf(stderr, "vsign: %s\n", why.c_str());
            return 1;
        }
        std::printf("good signature\n");
        return 0;
    }
    return usage();
}
