// Touch controls: buttons beside or below the picture that type the keys the
// program already understands. Each button sends its keys to the canvas as
// key events, so they take exactly the way of typed keys, queue included.
// Shown once the page is touched, or from the start with ?touch; the program
// tells which controls act through the stage it waits in (data-stage).
(() => {
  const root = document.documentElement;
  const canvas = document.getElementById("screen");
  const parameters = new URLSearchParams(window.location.search);

  const key = (name, code) => ({ key: name, code });
  const digit = (d) => key(d, "Digit" + d);
  const point = key(".", "Period");
  const backspace = key("Backspace", "Backspace");
  const enter = key("Enter", "Enter");
  const escape = key("Escape", "Escape");
  const space = key(" ", "Space");
  const typed = (text) => [...text].map((c) => (c === "." ? point : digit(c)));

  // A button: its label, what a screen reader says, its keys, how it sits in the
  // grid, and the value of a "%s" in its texts.
  const button = (label, spoken, keys, look = "", value = "") => ({ label, spoken, keys, look, value });
  // A ready speed clears the line (Esc), types the speed and ENTER.
  const readySpeed = (text) => button(text + " \u21b5", "Start at %s", [escape, ...typed(text), enter], "speed", text);
  // A text in the page's language: the program fills window.twinTexts before it first waits (web/main.cpp).
  const shown = (english, value) => ((window.twinTexts && window.twinTexts[english]) || english).replace("%s", value);
  const digitButton = (d) => button(d, d, [digit(d)]);

  const anyKey = [button("Go on", "Go on", [space], "whole")];
  const panels = {
    intro: [button("Next page", "Next page", [space], "whole")],
    message: anyKey,
    speed: [
      digitButton("7"), digitButton("8"), digitButton("9"), button("\u232b", "Backspace", [backspace]),
      digitButton("4"), digitButton("5"), digitButton("6"), readySpeed("0.5"),
      digitButton("1"), digitButton("2"), digitButton("3"), readySpeed("0.8"),
      digitButton("0"), button(".", "Point", [point]), button("ENTER", "Enter", [enter]), readySpeed("0.99"),
    ],
    pause: [button("End", "End", [space], "wide"), button("Go on", "Go on", [enter], "wide")],
    final: [
      button("End", "End", [space], "wide"), button("Repeat", "Repeat", [key("r", "KeyR")], "wide"),
      button("New velocity", "New velocity", [enter], "whole"),
    ],
  };
  // Presenter mode's keys during the observations and the pause between them,
  // from the program's table of controls (written in when the page is built).
  panels.presenting = @TWIN_PRESENTER_BUTTONS@.map(([label, spoken, name, code, look]) =>
    button(label, spoken, [key(name, code)], look));
  // Stages at which a tap on the picture is any key.
  const pictureTapStages = new Set(["intro", "message"]);

  function send(type, keyEvent) {
    canvas.dispatchEvent(new KeyboardEvent(type, { ...keyEvent, bubbles: true, cancelable: true }));
  }
  function typeKeys(keys) {
    for (const keyEvent of keys) {
      send("keydown", keyEvent);
      send("keyup", keyEvent);
    }
  }

  const strip = document.createElement("div");
  strip.id = "touch-controls";
  const shownPanels = new Map();
  function panelElement(buttons) {
    if (shownPanels.has(buttons)) return shownPanels.get(buttons);
    const panel = document.createElement("div");
    panel.className = "touch-panel";
    panel.hidden = true;
    for (const { label, spoken, keys, look, value } of buttons) {
      const element = document.createElement("button");
      element.type = "button";
      element.tabIndex = -1;
      element.textContent = shown(label, value);
      element.setAttribute("aria-label", shown(spoken, value));
      if (look) element.className = look;
      element.addEventListener("pointerdown", (event) => {
        // The canvas keeps the focus, so a keyboard goes on working beside the buttons.
        event.preventDefault();
        canvas.focus({ preventScroll: true });
        typeKeys(keys);
      });
      panel.append(element);
    }
    strip.append(panel);
    shownPanels.set(buttons, panel);
    return panel;
  }

  function showControlsOf(stage) {
    const wanted = panels[stage];
    for (const [buttons, panel] of shownPanels) panel.hidden = buttons !== wanted;
    if (wanted) panelElement(wanted).hidden = false;
  }

  let touching = false;
  function startTouching() {
    if (touching) return;
    touching = true;
    document.body.append(strip);
    root.classList.add("touch");
    showControlsOf(root.dataset.stage);
  }

  window.addEventListener("twinstage", (event) => { if (touching) showControlsOf(event.detail); });
  window.addEventListener("pointerdown", (event) => {
    if (event.pointerType === "touch" || event.pointerType === "pen") startTouching();
  }, { capture: true });
  canvas.addEventListener("pointerdown", (event) => {
    if (!touching || !pictureTapStages.has(root.dataset.stage)) return;
    event.preventDefault();
    canvas.focus({ preventScroll: true });
    typeKeys([space]);
  });
  // Safari's pinch gesture ignores touch-action.
  document.addEventListener("gesturestart", (event) => event.preventDefault());
  if (parameters.has("touch")) {
    if (document.body) startTouching();
    else document.addEventListener("DOMContentLoaded", startTouching);
  }
})();
