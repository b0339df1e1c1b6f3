-- The demo's game scripts: every function the host calls, each logging what it receives.
local log = Logger.Infor
local frames = 0
local ESCAPE = "demo.escape"

LuaAPI = { Tcp = {}, Http = {}, Native = {}, UI = {} }

function Main()
  -- Preferences survive a start with the same build time stamp; a new stamp wipes them.
  local starts = PersistentDataMgr.GetInt("demo.starts", 0) + 1
  PersistentDataMgr.SetInt("demo.starts", starts)
  PersistentDataMgr.Save()
  log(string.format("demo Main: scripts started (start %d since the last wipe), language %s", starts,
    MultiLanguageUtil.GetPlayerLanguageShort()))
  InputManager.Instance:RegisterKey("escape", ESCAPE)
  InputManager.Instance:RegisterKey("space", "demo.space")
end

function LuaAPI.GameUpdate(deltaTime, unscaledDeltaTime)
  frames = frames + 1
  if frames % 30 == 0 then
    log(string.format("demo GameUpdate %d dt=%.3f", frames, deltaTime))
  end
end

function LuaAPI.Tcp.OnStart()
  log("demo LuaAPI.Tcp.OnStart")
end

function LuaAPI.Tcp.OnSocket(cmd, code, body)
  log(string.format("demo LuaAPI.Tcp.OnSocket %s %s %s", tostring(cmd), tostring(code), tostring(body)))
end

function LuaAPI.Http.OnNotify(id, result)
  log("demo LuaAPI.Http.OnNotify " .. tostring(id) .. " " .. tostring(result))
end

function LuaAPI.Native.OnNotify(id, arg)
  log("demo LuaAPI.Native.OnNotify " .. tostring(id) .. " " .. tostring(arg))
  if id == ESCAPE then
    log("demo: escape released, the key stays registered")
  end
end

function LuaAPI.UI.OnEvent(id, a, b, c)
  log("demo LuaAPI.UI.OnEvent " .. tostring(id))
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
