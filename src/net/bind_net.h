// BindNet: makes the network transport reachable by the scripts.
//
//   Velmora.TCP.Packet          Packet(), SetEncrypt, Encrypt, Decrypt, the size constants, MarkType,
//                               PacketLength, BodyLength, CommandID, IndexID, MarkCode, Body, ErrorCode
//   Velmora.TCP.InputPacket     InputPacket(id, body), (packet[, isProtoBuf]), (content, lenth[,
//                               isProtoBuf]); ReadByte, ReadShort, ReadInt, ReadLong, ReadByteBuffer,
//                               ReadString
//   Velmora.TCP.OutputPacket    what SendTcpHanler hands over: the Packet members only, no constructor
//   Velmora.TCP.TcpClient       getInstance, SetEncrypt, connectWithIP, connectWithName, disConnect,
//                               isConnected, send, sendPbf, TickClient and the four handler fields
//   Velmora.TCP.NetRTT          Instance, Enable, Disable, _Register, Unregister, GetRttList,
//                               GetRTTListString, ClearRTTList, CheckDiscardList, OnDestroy
//   Velmora.Net.CorvanaHttpArgument  three constructors, CommandID, Args, Protocol, Host, Port, API,
//                               addArgument
//   Velmora.Net.CorvanaHttpClient    getInstance, get, post, postChinese, HttpPostRequest,
//                               getRedirectURL, request, releaseMessage, TestLuaToCs, the four handler
//                               fields, __id, __name
// and the delegate types Velmora.TCP.TcpOutputDelegate, TcpInputDelegate, TcpEventDelegate and
// Velmora.Net.HttpEventHandler, HttpErrorDelegate, NetDetectionHandler.
//
// Bodies and other byte arrays cross as Lua strings of exactly their bytes; a packet without a body
// (parsed with isProtoBuf) reads Body as nil. The singletons cross shared, so a script's reference
// stays usable for as long as it holds it. The routines of HttpPostRequest and request cross as opaque
// values of the engine's Routine class, unstarted; the request forms take the engine's web request,
// which is bound with the engine classes (a binding of engine::Routine that names it must come before
// BindNet). The Lua host calls BindNet once per new state.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

void BindNet(engine::lua::State& state);

}  // namespace tabla
