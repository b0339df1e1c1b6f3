-- The demo's game scripts: every function the host calls, each logging what it receives.
local log = Logger.Infor
local frames = 0
local ESCAPE = "demo.escape"
local ui_demo = require("UIEventsDemo")

LuaAPI = { Tcp = {}, Http = {}, Native = {}, UI = {} }

-- The game server: the dev server that ./tabla demo starts hands over a key in a plain packet, then
-- echoes what it gets. The demo switches encryption on, sends three packets and, once they are back,
-- makes an HTTP request to the server's HTTP side.
local TCP, Net = Velmora.TCP, Velmora.Net
local KEY_CMD, ECHO_CMD, PACKETS = 1, 4101, 3
local net = { key = nil, echoed = 0 }

-- Log files and downloads: a logic-log line at the start; with the dev server, a text download from
-- its HTTP side and, once the 2 s flush has written the line, this hour's log sent to its echo.
local SEND_LOG_FRAME = 90
local logs = { server = false }

local function start_downloads()
  local base = "http://" .. TablaConst.HotUpdateURLHost
  logs.server = true
  ADLocalLog.logUrl = base .. "/echo?uid={0}&day={1}"
  WWWFileUtil.DownloadText(base .. "/hello")
end

local function start_network()
  local address, port = Dravik.AppConst.SocketAddress, Dravik.AppConst.SocketPort
  if address == "" or port == 0 then
    log("demo: no game server configured (settings core.socketAddress and core.socketPort)")
    return
  end
  start_downloads()
  log(string.format("demo: connecting to %s:%d", address, port))
  TCP.TcpClient.getInstance():connectWithIP(address, port)
end

local function printable(bytes)
  return (bytes:gsub("[^%w%p ]", function(c) return string.format("\\x%02X", c:byte()) end))
end

local function on_packet(cmd, body)
  if cmd == KEY_CMD and not net.key then
    net.key = body
    TCP.TcpClient.SetEncrypt(true, body)
    log(string.format("demo: got a %d-byte key, encryption on", #body))
    for i = 1, PACKETS do TCP.TcpClient.sendPbf(ECHO_CMD, "hello " .. i .. " \0\255") end
  elseif cmd == ECHO_CMD then
    net.echoed = net.echoed + 1
    log(string.format("demo echo %d: %s", net.echoed, printable(body)))
    if net.echoed == PACKETS then
      local url = "http://" .. TablaConst.HotUpdateURLHost .. "/hello"
      log("demo: HTTP GET " .. url)
      Net.CorvanaHttpClient.getInstance():get("demo.hello", url)
    end
  end
end

-- The platform: native events registered under their own names and logged as "native NAME TEXT";
-- the simulated Java side answers from java_fixture.json.
local NATIVE_EVENTS = { "OnDialogPress", "OnPickContact", "OnScreenShot", "ImageSaveError", "onAdJustDeepLink",
  "OnGetLocation", "FirebaseMessageReceive", "OnImageSave" }
local native_ids = {}

-- Services: a location fix (java_fixture.json's), the haptic clip "demo" on the scene's player, and
-- the demo's URL as a QR code saved to the data folder as qr.png. The n key opens the network
-- diagnosis; its result comes back as the reserved socket id 60006.
local DEMO_URL = "https://tabla.example/join?room=7"
local DIAGNOSIS_KEY = "demo.diagnosis"

local function start_services()
  KestroGPSServer.StartGPS()
  local haptics = VibrationsEffectShowLua.Find("HapticPlayer")
  if haptics then haptics:PlayHapticClip("demo") end
  local qr = ZxingTools.Instance:CreateTexture2D(256, 256, nil, DEMO_URL)
  Tovenkit.SaveImage(qr, "qr", "png")
end

local function start_platform()
  for _, name in ipairs(NATIVE_EVENTS) do
    SDKMgr.Instance:RegisterOperateType(name, name)
    native_ids[name] = true
  end
  Tovenkit.ShowConfirm("Tabla", "Play another round?", nil, "Yes", "No")
  Tovenkit.PickContact()
  Tovenkit.SendEmail("Tabla", "See you at the table", "", "ana@example.com", "", "")
  Tovenkit.SaveScreenshot("demo_screen", "Tabla", "png")
  SDKUtils.Login('{"_runOnUiThread":"true","channel":"demo"}')
  start_services()
  -- A link the app was started from raises no event: the demo hands it to its own deep-link handler
  -- through the same road as the links that come later.
  local launch = AdjustToolKit.Instance:GetAdjustDeepLink()
  if launch ~= "" then
    log("demo: started from the deep link " .. launch)
    NativeUtils.CallBackToLua({ Method = "onAdJustDeepLink", deepLink = launch })
  end
end

-- Voice messages: the v key records 3 seconds from the microphone (the player's `mic FILE.wav` says
-- what it hears), decodes the message it gets back and plays it (the speaker writes it to the data
-- folder's speaker/ folder). No simulated frame loss.
local VOICE_KEY, VOICE_SECONDS = "demo.voice", 3
local voice = { recording = false }

local function start_voice()
  local mic = MicrophoneManager.Instance()
  mic.PacketLoss = -1
  voice.recording = true
  mic:RecordeStartTime()
  mic:TryStartRecording()
  log("demo voice: recording")
end

local function on_voice_message(data)
  log(string.format("demo voice: VoiceData length %d, %d bytes", data.length, #data.byteData))
  local mic = MicrophoneManager.Instance()
  local clip = mic:Decode(data.length, data.byteData)
  log(string.format("demo voice: clip %s of %d samples at %d Hz", clip.name, clip.samples, clip.frequency))
  mic.AudioOutputDevice:Play("")
end

-- The first screen: a built-in template made by the resource manager under the UI root; its Play
-- button answers a click (the player's `ui click UIRoot/Welcome/Play`) with a log line.
local function start_screen()
  local screen = Dravik.ResourceManager.LoadAndInstance("UI/Demo/Welcome", "Welcome", IMO.UIRoot)
  UIEventListener.Get(UITools.GetGameObject("Play", screen)).onClick = function(go)
    log("demo: " .. go.name .. " clicked")
  end
end

function Main()
  -- Preferences survive a start with the same build time stamp; a new stamp wipes them.
  local starts = PersistentDataMgr.GetInt("demo.starts", 0) + 1
  PersistentDataMgr.SetInt("demo.starts", starts)
  PersistentDataMgr.Save()
  log(string.format("demo Main: scripts started (start %d since the last wipe), language %s", starts,
    MultiLanguageUtil.GetPlayerLanguageShort()))
  ADLocalLog.AddLog("demo Main: scripts started, start " .. starts)
  InputManager.Instance:RegisterKey("escape", ESCAPE)
  InputManager.Instance:RegisterKey("space", "demo.space")
  start_platform()
  start_screen()
  InputManager.Instance:RegisterKey("v", VOICE_KEY)
  InputManager.Instance:RegisterKey("n", DIAGNOSIS_KEY)
  SDKMgr.Instance:RegisterOperateType("OnRecordingFinish", "OnRecordingFinish")
  -- Content: hear the download manager's events, then ask for a status set-up of the groups.
  SDKMgr.Instance:RegisterOperateType("DownloadInitFinish", "demo.downloads")
  SDKMgr.Instance:RegisterOperateType("DonwloadFinish", "demo.group")
  VersionManager.InitDownloadStatusAndCallBack()
  log(string.format("demo content: core %s, extras %s", tostring(VersionManager.GetDownloadProgress("core")),
    tostring(VersionManager.GetDownloadProgress("extras"))))
  InputManager.Instance:RegisterKey("t", ui_demo.PAUSE_KEY)
  ui_demo.start()
end

function LuaAPI.GameUpdate(deltaTime, unscaledDeltaTime)
  frames = frames + 1
  if frames % 30 == 0 then
    log(string.format("demo GameUpdate %d dt=%.3f", frames, deltaTime))
  end
  if frames == SEND_LOG_FRAME and logs.server then ADLocalLog.SendSegmentLogFile("demo", os.time()) end
  if voice.recording and MicrophoneManager.Instance():CalcEndTime() >= VOICE_SECONDS then
    voice.recording = false
    MicrophoneManager.Instance():FinishRecording()
  end
end

function LuaAPI.Tcp.OnStart()
  log("demo LuaAPI.Tcp.OnStart")
  start_network()
end

function LuaAPI.Tcp.OnSocket(cmd, code, body)
  if cmd == KEY_CMD or cmd == ECHO_CMD then
    on_packet(cmd, body)
  else
    log(string.format("demo LuaAPI.Tcp.OnSocket %s %s %s", tostring(cmd), tostring(code), tostring(body)))
  end
end

function LuaAPI.Http.OnNotify(id, result)
  if id == "SendLog" then
    -- the dev server's echo of the upload: "txt <day> <length>", then this hour's lines
    log("demo LuaAPI.Http.OnNotify SendLog " .. tostring(result):match("^[^\n]*"))
    return
  end
  log("demo LuaAPI.Http.OnNotify " .. tostring(id) .. " " .. tostring(result))
end

function LuaAPI.Native.OnNotify(id, arg)
  if native_ids[id] then
    log("native " .. id .. " " .. tostring(arg))
    return
  end
  log("demo LuaAPI.Native.OnNotify " .. tostring(id) .. " " .. tostring(arg))
  if id == ESCAPE then
    log("demo: escape released, the key stays registered")
  elseif id == ui_demo.PAUSE_KEY then
    ui_demo.pause()
  elseif id == DIAGNOSIS_KEY then
    NetWorkUtils.OpenNetworkDetection(false)
  elseif id == VOICE_KEY and not voice.recording then
    start_voice()
  elseif id == "OnRecordingFinish" then
    on_voice_message(arg)
  end
end

function LuaAPI.UI.OnEvent(id, a, b, c)
  log("demo LuaAPI.UI.OnEvent " .. tostring(id))
  ui_demo.on_event(id, a, b, c)
end

function LuaAPI.UI.OnNotify(id, a, b)
  log("demo LuaAPI.UI.OnNotify " .. tostring(id))
end

function LuaAPI.KestroGameObjectNotify(id, msg)
  log("demo LuaAPI.KestroGameObjectNotify " .. tostring(id) .. " " .. tostring(msg))
end

function LuaAPI.OnTextDownload(url, result, text)
  log("demo LuaAPI.OnTextDownload " .. tostring(url) .. " " .. tostring(result))
end

function LuaAPI.OnTextureDownload(url, result, texture)
  log("demo LuaAPI.OnTextureDownload " .. tostring(url) .. " " .. tostring(result))
end
