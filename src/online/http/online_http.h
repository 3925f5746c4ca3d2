// What the account post and the downloads share: the URL of a path on our
// HTTP servers (the host of --online-server, the port of
// --online-http-port).
#pragma once

#include <string>

// "http://HOST:PORT" followed by the path (which starts with "/").
std::string OnlineHttp_ServerUrl(const char* path);
