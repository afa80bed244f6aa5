/*
 * Runs one HTTP exchange per Send call through Windows HTTP Services functions reached via a
 * loaded library, and returns the status, headers and body as an HttpResponse. The library and one
 * session are kept across calls and opened at the first Send. Each Send opens its own connection
 * and request handle, which close when Send returns or throws. A request is configured (timeouts,
 * a context pointer for certificate failures, no redirects or cookies, a proxy, headers), then
 * sent with a bounded retry loop, then its status, headers and body are read. Failures leave as
 * HttpError exceptions.
 */
#include "WinHttpTransport.h"

#include <array>
#include <chrono>
#include <optional>

#include "WinHttpHandle.h"
#include "WinHttpLibrary.h"
#include "WinHttpProxy.h"

namespace ostrafel {
namespace {

// The platform may ask for a request to be sent again (authentication, a client
// certificate); a server cannot make it ask forever.
constexpr int kMaxSendAttempts = 8;

// Status callback of the session. Configure sets each request's context to the address of Send's
// secureFailure, so the platform's certificate failure flags land there for SendAndReceive's error
// text. A zero context or too short information is ignored.
void CALLBACK OnSecureFailure(HINTERNET, DWORD_PTR context, DWORD status, LPVOID information,
                              DWORD length) {
    if (status == WINHTTP_CALLBACK_STATUS_SECURE_FAILURE && context != 0 && information &&
        length >= sizeof(DWORD))
        *reinterpret_cast<DWORD*>(context) = *static_cast<const DWORD*>(information);
}

class TWinHttpTransport final : public HttpTransport {
  public:
    TWinHttpTransport(const HttpLimits& limits, std::wstring library)
        : FLimits(limits), FLibraryName(std::move(library)) {}

    HttpResponse Send(const HttpRequest& request) override {
        OpenSession();
        const UniqueInternetHandle connection(
            Api().Connect(FSession.get(), Widen(request.url.host).c_str(), request.url.port, 0),
            InternetHandleTraits{Api().CloseHandle});
        if (!connection)
            ThrowWinHttpError("WinHttpConnect");
        // Declared after the connection, so this request handle closes first when Send leaves.
        const UniqueInternetHandle handle(
            Api().OpenRequest(connection.get(), Widen(request.method).c_str(),
                              Widen(RequestTarget(request.url)).c_str(), nullptr,
                              WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                              request.url.secure ? WINHTTP_FLAG_SECURE : 0),
            InternetHandleTraits{Api().CloseHandle});
        if (!handle)
            ThrowWinHttpError("WinHttpOpenRequest");
        // Starts at 0, so the error text shows flags 0 when the callback reported none.
        DWORD secureFailure = 0;
        Configure(handle.get(), request, secureFailure);
        SendAndReceive(handle.get(), secureFailure);

        HttpResponse response;
        response.status = static_cast<int>(QueryStatus(handle.get()));
        response.headers = ParseRawHeaders(QueryRawHeaders(handle.get()));
        // A HEAD response has no body, so nothing is read for it.
        if (request.method != "HEAD")
            response.body = ReadBody(handle.get());
        return response;
    }

  private:
    // Valid only after OpenSession has emplaced FLibrary.
    const WinHttpFunctions& Api() const { return FLibrary->Functions(); }

    // The library is loaded and the session opened at the first request, so that
    // making the client never fails and costs nothing at start-up; a library or
    // session that cannot be had fails that exchange only, and the next one tries
    // again.
    void OpenSession() {
        if (FSession)
            return;
        if (!FLibrary)
            FLibrary.emplace(FLibraryName);
        // The session itself uses no proxy; Configure sets a proxy on each request from its own
        // URL.
        FSession = UniqueInternetHandle(Api().Open(L"", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                              WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0),
                                   InternetHandleTraits{Api().CloseHandle});
        if (!FSession)
            ThrowWinHttpError("WinHttpOpen");
        // Registered once on the session for secure failures only, so that its request handles
        // report to OnSecureFailure.
        Api().SetStatusCallback(FSession.get(), OnSecureFailure,
                                WINHTTP_CALLBACK_FLAG_SECURE_FAILURE, 0);
    }

    void SetOption(HINTERNET handle, DWORD option, void* value, DWORD size) const {
        // Any rejected option throws, so Configure stops at the first one.
        if (!Api().SetOption(handle, option, value, size))
            ThrowWinHttpError("WinHttpSetOption");
    }

    void SetNumberOption(HINTERNET handle, DWORD option, DWORD value) const {
        SetOption(handle, option, &value, sizeof(value));
    }

    void Configure(HINTERNET handle, const HttpRequest& request, DWORD& secureFailure) {
        // All four limits are in milliseconds, taken from FLimits.
        if (!Api().SetTimeouts(handle, FLimits.resolveMs, FLimits.connectMs, FLimits.sendMs,
                               FLimits.receiveMs))
            ThrowWinHttpError("WinHttpSetTimeouts");
        // Also bounds the wait for the response head, which is not covered by the above.
        SetNumberOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT,
                        static_cast<DWORD>(FLimits.receiveMs));
        // The option stores a pointer-sized value, so the address itself is passed by pointer.
        DWORD_PTR context = reinterpret_cast<DWORD_PTR>(&secureFailure);
        SetOption(handle, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof(context));
        // With redirects off, a 3xx answer comes back as the response itself.
        SetNumberOption(handle, WINHTTP_OPTION_DISABLE_FEATURE,
                        WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES);
        SetNumberOption(handle, WINHTTP_OPTION_AUTOLOGON_POLICY,
                        WINHTTP_AUTOLOGON_SECURITY_LEVEL_MEDIUM);
        // A direct choice leaves the request on the session's no-proxy setting; an empty bypass
        // list is passed as nullptr.
        ProxyChoice proxy = ChooseProxy(Api(), FSession.get(), Widen(ToString(request.url)));
        if (!proxy.direct) {
            WINHTTP_PROXY_INFO info{WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy.proxy.data(),
                                    proxy.bypass.empty() ? nullptr : proxy.bypass.data()};
            SetOption(handle, WINHTTP_OPTION_PROXY, &info, sizeof(info));
        }
        // Each header becomes a "name: value\r\n" line, e.g. {Accept, text/xml} gives "Accept:
        // text/xml\r\n". The length -1 marks the text as null-terminated; ADD with REPLACE
        // replaces a header of the same name.
        std::string lines;
        for (const HttpHeader& header : request.headers)
            lines += header.name + ": " + header.value + "\r\n";
        if (!Api().AddRequestHeaders(handle, Widen(lines).c_str(), static_cast<DWORD>(-1L),
                                     WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE))
            ThrowWinHttpError("WinHttpAddRequestHeaders");
    }

    // Returns once both sending and receiving succeed. A client certificate request is answered
    // with no certificate and a resend request is retried; a rejected server certificate or any
    // other error throws. After kMaxSendAttempts failed rounds it throws.
    void SendAndReceive(HINTERNET handle, const DWORD& secureFailure) const {
        for (int attempt = 0; attempt < kMaxSendAttempts; ++attempt) {
            if (Api().SendRequest(handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                                  0, 0, 0) &&
                Api().ReceiveResponse(handle, nullptr))
                return;
            // Read at once, before SetOption's own calls can overwrite it.
            const DWORD error = GetLastError();
            if (error == ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED)
                SetOption(handle, WINHTTP_OPTION_CLIENT_CERT_CONTEXT,
                          WINHTTP_NO_CLIENT_CERT_CONTEXT, 0);
            else if (error == ERROR_WINHTTP_SECURE_FAILURE)
                throw HttpError("the server's certificate was rejected (flags " +
                                std::to_string(secureFailure) + ")");
            else if (error != ERROR_WINHTTP_RESEND_REQUEST)
                ThrowWinHttpError("WinHttpSendRequest", error);
        }
        throw HttpError("the request had to be sent again too often");
    }

    DWORD QueryStatus(HINTERNET handle) const {
        DWORD status = 0;
        DWORD size = sizeof(status);
        // FLAG_NUMBER makes the call write the status code as a DWORD instead of text.
        if (!Api().QueryHeaders(handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                                WINHTTP_NO_HEADER_INDEX))
            ThrowWinHttpError("WinHttpQueryHeaders");
        return status;
    }

    std::string QueryRawHeaders(HINTERNET handle) const {
        DWORD size = 0;
        // First call with no buffer: it must fail with ERROR_INSUFFICIENT_BUFFER and report the
        // size in bytes; any other outcome, success included, throws.
        Api().QueryHeaders(handle, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                           WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            ThrowWinHttpError("WinHttpQueryHeaders");
        // One wide character more than the reported size, for the terminator.
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        if (!Api().QueryHeaders(handle, WINHTTP_QUERY_RAW_HEADERS_CRLF,
                                WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                                WINHTTP_NO_HEADER_INDEX))
            ThrowWinHttpError("WinHttpQueryHeaders");
        // Trims to the length the second call reports, dropping the terminator space.
        text.resize(size / sizeof(wchar_t));
        return Narrow(text);
    }

    std::string ReadBody(HINTERNET handle) const {
        // One deadline for the whole body, checked after each piece, so a body that keeps
        // trickling in still fails once receiveMs has passed.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(FLimits.receiveMs);
        std::array<char, 1 << 16> buffer;
        std::string body;
        while (true) {
            DWORD available = 0;
            if (!Api().QueryDataAvailable(handle, &available))
                ThrowWinHttpError("WinHttpQueryDataAvailable");
            // No data available marks the end of the body.
            if (available == 0)
                return body;
            DWORD read = 0;
            // At most one 64 KiB buffer per read.
            const DWORD wanted = std::min<DWORD>(available, static_cast<DWORD>(buffer.size()));
            if (!Api().ReadData(handle, buffer.data(), wanted, &read))
                ThrowWinHttpError("WinHttpReadData");
            if (read == 0)
                return body;
            AppendBodyPiece(body, std::string_view(buffer.data(), read));
            if (std::chrono::steady_clock::now() > deadline)
                throw HttpError("the response body took too long");
        }
    }

    HttpLimits FLimits;
    std::wstring FLibraryName;
    std::optional<TWinHttpLibrary> FLibrary; // outlives the session
    UniqueInternetHandle FSession;
};

} // namespace

// Makes no call into the library; loading waits for the first Send.
std::unique_ptr<HttpTransport> MakeWinHttpTransport(const HttpLimits& limits,
                                                    std::wstring library) {
    return std::make_unique<TWinHttpTransport>(limits, std::move(library));
}

// The client owns the transport made here.
THTTPClient MakeWinHttpClient(const HttpLimits& limits, std::wstring library) {
    return THTTPClient(MakeWinHttpTransport(limits, std::move(library)));
}

} // namespace ostrafel
