// A transport that answers from a table of URLs and records every request.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "HttpClient.h"

namespace ostrafel::test {

class FakeTransport : public HttpTransport {
  public:
    // Answers for a URL (without fragment); a URL without an answer is refused.
    std::map<std::string, HttpResponse> Routes;
    std::vector<HttpRequest> Requests;

    HttpResponse Send(const HttpRequest& request) override {
        Requests.push_back(request);
        const auto route = Routes.find(ToString(request.url));
        if (route == Routes.end())
            throw HttpError("connection refused");
        HttpResponse response = route->second;
        if (request.method == "HEAD")
            response.body.clear();
        return response;
    }
};

// A client over a fake transport at a fixed time; the fake stays reachable.
struct FakeClient {
    FakeClient() : Client(MakeTransport(), [] { return UnixSeconds{1'700'000'000}; }) {}

    FakeTransport* Fake = nullptr;
    THTTPClient Client;

  private:
    std::unique_ptr<HttpTransport> MakeTransport() {
        auto transport = std::make_unique<FakeTransport>();
        Fake = transport.get();
        return transport;
    }
};

inline HttpResponse Redirect(int status, std::string location, HttpHeaders extra = {}) {
    extra.push_back({"Location", std::move(location)});
    return {status, std::move(extra), ""};
}

} // namespace ostrafel::test
