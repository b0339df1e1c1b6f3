-- The minigames demo: three dice rolls recorded off-screen, one replayed with chosen colours in a
-- visible box, then the Plinko board shooting one way-table row for each of its 17 results.
local log = Logger.Infor
LuaAPI = { Tcp = {}, Http = {}, Native = {}, UI = {} }

local BOX = "Assets/Arts/UI/ColorGame/Prefab/ColorGameScene.prefab"
local BOARD = "Assets/Arts/UI/Plinko/Prefab/PlinkoBoard.prefab"
local COLOURS = "red,blue,green"

local records = {}
local phase, wait = "rolling", 0
local box
local enters = 0
local expected, items, landed = {}, {}, 0

local function shoot_rows()
  local board = PlinkoBallManager.Instance()
  for r = 1, 17 do
    local row = local_dataconfig_plinko_way[r].way_table[1]
    local item = board:ShotPlinkoBallWithParamAndRe(row[1], row[2], row[3], row[4], "")
    expected["PlinkoBall" .. r] = r
    items[r] = item
    log(string.format("minigames shot %d: launch %d force %d side %d strength %d (%d s)", r, row[1], row[2],
      row[3], row[4], row[5]))
  end
end

function Main()
  local_dataconfig_plinko_way = {}
  require "PlinkoWay"
  log("minigames Main: rolling three dice records")
  ColorGameDataGenerater.GetData(3)
end

function LuaAPI.GameUpdate()
  if phase == "replay" then
    wait = wait + 1
    if wait == 2 then
      VersionManager.LoadAndInstance(BOX)
      box = ColorGameScene.Find("ColorGameScene")
      log("minigames replay of roll 1 with " .. COLOURS)
      box:DoRestar(records[1], COLOURS)
    elseif box and box.GameState == ColorGameScene.ColorGameState.End then
      log(string.format("minigames replay done: top faces show %s, OnCollisionEnter %d", box:TopColors(),
        math.max(enters, box.CollisionEnterCount)))
      phase, wait = "plinko", 0
      VersionManager.LoadAndInstance(BOARD)
    end
  elseif phase == "plinko" then
    wait = wait + 1
    if wait == 3 then shoot_rows() end
  elseif phase == "landed" then
    local right = 0
    for r = 1, 17 do
      if items[r].dataS.resultType == r then right = right + 1 end
    end
    log(string.format("minigames: %d of 17 balls landed on their row's result", right))
    phase = "done"
  end
end

function LuaAPI.UI.OnNotify(id, a, b)
  if id == "OnGetColorGameData" then
    records[#records + 1] = a
    log("minigames roll " .. #records .. ": " .. a:ReturnStringToServer())
    if #records == 3 then phase = "replay" end
  elseif id == "OnCollisionEnter" then
    enters = enters + 1
  elseif id == "OnBallDownOver" then
    landed = landed + 1
    log(string.format("minigames OnBallDownOver %s: result %d", a.name, expected[a.name] or -1))
    if landed == 17 then phase = "landed" end
  end
end

function LuaAPI.Tcp.OnStart() end
function LuaAPI.Tcp.OnSocket() end
function LuaAPI.Http.OnNotify() end
function LuaAPI.Native.OnNotify() end
function LuaAPI.UI.OnEvent() end
function LuaAPI.KestroGameObjectNotify() end
function LuaAPI.OnTextDownload() end
function LuaAPI.OnTextureDownload() end
