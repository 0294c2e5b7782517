// HTTP responses as the download's connection delivers them: any bytes, in pieces whose sizes the input picks, with
// or without a requested range, through the response parser.

#include <cstdint>
#include <string>

#include "net/http_client.h"

namespace {

class FuzzedHttp : public iClientHttp {
public:
    ~FuzzedHttp() override { stopAndWait(); }
    std::size_t bodyBytes = 0;

protected:
    void onconnected() override {}
    void onconnectfailed() override {}
    void ondisconnect() override {}
    void onRecvHttpCode(int) override {}
    void onRecvHttpHeader(std::string&) override {}
    void onRecvHttpBody(std::string& body) override { bodyBytes += body.size(); }
    void onRecvHttpComplete() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    FuzzedHttp http;
    http.setUrl("http://127.0.0.1:8080/packs/base.zip");
    if (data[0] & 1) http.setContentRange(100, -1);
    const std::size_t step = 1 + data[1] % 64;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    for (std::size_t at = 0; at < bytes.size(); at += step) http.onRecvHttp(bytes.substr(at, step));
    return 0;
}
