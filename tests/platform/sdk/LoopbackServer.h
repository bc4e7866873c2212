// A loopback HTTP server for remote configuration tests: serves one answer at /config (status,
// body) on 127.0.0.1, after an optional delay, and counts requests. Runs on its own thread
// while it lives.
#pragma once

#ifdef RAGDOLL_HAVE_HTTPLIB

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackServer {
public:
    LoopbackServer() {
        _server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++_requests;
            std::this_thread::sleep_for(std::chrono::milliseconds(_delayMs.load()));
            std::lock_guard lock(_mutex);
            res.status = _status;
            res.set_content(_body, "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        _server.stop();
        _thread.join();
    }
    void Serve(int status, std::string body) {
        std::lock_guard lock(_mutex);
        _status = status;
        _body = std::move(body);
    }
    // Each answer waits this long first, as a slow server would.
    void Delay(std::chrono::milliseconds delay) { _delayMs = int(delay.count()); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/config"; }
    int Requests() const { return _requests.load(); }

private:
    httplib::Server _server;
    std::mutex _mutex;
    int _status = 200;
    std::string _body = R"({"entries": {}})";
    std::atomic<int> _requests{0};
    std::atomic<int> _delayMs{0};
    int _port = 0;
    std::thread _thread;
};

} // namespace testsupport

#endif
