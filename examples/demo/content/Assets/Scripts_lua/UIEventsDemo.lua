-- The demo screen UIRoot/UIEventsDemo: a click registered by id, a group animation over six icons,
-- and, on the t key, the game time paused while a clip keeps moving in real time.
local M = { PAUSE_KEY = "demo.pause" }
local log = Logger.Infor

function M.start()
  local screen = UITools.GetGameObject("UIEventsDemo", IMO.UIRoot)
  if not screen then
    log("demo ui: no UIEventsDemo screen")
    return
  end
  M.view = { gameObject = screen }
  UIContainer.FillProperty(M.view)
  M.click = UITools.AddEvtArg(screen, "Button", "demo.button", "onClick")
  log("demo ui: onClick on UIEventsDemo/Button has id " .. M.click)
  M.drag = UITools.AddEvtArg(screen, "Button", "demo.drag", "onDragStart")
  local seconds = UITools.PlayLumenoGroupAnim("DemoStagger", M.view.icons, nil, 0)
  log(string.format("demo ui: the six icons pop for %.2f s", seconds))
end

-- Every UI event reaches LuaAPI.UI.OnEvent; the drag start carries the world point of the touch.
function M.on_event(id, go, x, y)
  if id == M.drag then log(string.format("demo ui: drag started on %s at %.4f, %.4f", go.name, x, y)) end
end

function M.pause()
  if not M.view then return end
  Time.timeScale = 0
  M.view.showPlayer:Play("Show", function() log("demo ui: Show finished in real time") end)
  local seconds = UITools.PlayLumenoTween(M.view.slider, "DemoSlide", 0, 0, 0, 0)
  log(string.format("demo ui: time scale 0; Show plays in real time, the %.2f s slide waits", seconds))
end

return M
