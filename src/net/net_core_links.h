// The network layer's part of the composition: the core's links to the connection facade
// (TcpClient) and the HTTP client (CorvanaHttpClient). The installed links forward the facades'
// handler fields into the links' relays, so the core's network module hears every packet, error and
// HTTP result the facades hand out.
#pragma once

namespace tabla {

void InstallNetLinks();

}  // namespace tabla
