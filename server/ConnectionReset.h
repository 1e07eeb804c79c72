#pragma once

#include <string>

#include <httplib.h>

// Drops the connection a request came in on, from inside its handler, so that
// the client sees a reset instead of an answer.
//
// cpp-httplib gives a handler no socket. Over TLS the session knows it; over
// plain HTTP the connection's socket inode is looked up by its two ports in
// /proc/net/tcp and then found among our descriptors by name only, so no other
// thread's descriptor is ever touched. The descriptor is then replaced by
// /dev/null: the socket closes at once with a reset (linger 0), while
// cpp-httplib keeps a valid descriptor to write its answer into and close
// later, so nothing is closed twice and no SIGPIPE is raised.
class CConnectionReset
{
public:
    // False when the connection could not be found (it is then left alone).
    static bool Drop(const httplib::Request& request);

private:
    static int FindSocket(const httplib::Request& request);
    static std::string SocketInode(int localPort, int remotePort);
    static int DescriptorOf(const std::string& socketName);
};
