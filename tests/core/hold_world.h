#pragma once
// Hosts, processes and a clock for segment holds, all in the test's hands:
// each editor of a test sees the world from its own host and process.

#include "core/segments/segment_holds.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace mapedit::test {

struct HoldWorld {
    int64_t now = 1'700'000'000;
    std::map<std::string, std::set<int64_t>> running; // host -> process ids
};

class WorldView : public HoldEnvironment {
public:
    // A process `pid` on `host` run by `user`; it runs from now on.
    WorldView(HoldWorld& world, std::string host, std::string user, int64_t pid)
        : world_(world), host_(std::move(host)), user_(std::move(user)), pid_(pid) {
        world_.running[host_].insert(pid_);
    }
    int64_t now() const override { return world_.now; }
    std::string hostName() const override { return host_; }
    std::string userName() const override { return user_; }
    int64_t processId() const override { return pid_; }
    bool processAlive(int64_t pid) const override {
        const auto it = world_.running.find(host_);
        return it != world_.running.end() && it->second.count(pid) != 0;
    }
    // The process ends (without releasing anything).
    void kill() { world_.running[host_].erase(pid_); }

private:
    HoldWorld& world_;
    std::string host_, user_;
    int64_t pid_;
};

} // namespace mapedit::test
