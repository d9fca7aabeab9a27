// A build without a transport of its own: no exchange can be made, so the
// sender keeps every game in the outbox and says there is no network.
#include "online/http.h"

bool HttpStart(const HttpRequest&) {
    return false;
}

bool HttpPoll(HttpAnswer*) {
    return false;
}

void HttpCancel() {}
