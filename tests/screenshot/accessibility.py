#!/usr/bin/python3
# The real program read through the real accessibility bus (pyatspi), driven
# by key events alone (xdotool key and type, never the mouse). Run inside a
# virtual X screen and a private session bus by accessibility.sh.
#
# usage: accessibility.py FOLDER TAVI_CLI
#   Every window's actionable nodes must be named with a fitting role; then
#   the keyboard scenario: type into Wednesday, slot C, next month and back,
#   find the text and open it, export, apply, the backgrounds, history, sync
#   and password windows, and the login window at the next start.
# usage: accessibility.py --language FOLDER
#   Started with LANG=en_US.UTF-8 the main window's texts are English, with
#   zh_CN.UTF-8 and C.UTF-8 exactly the Chinese ones; the English
#   translation leaves no text untranslated.
# usage: accessibility.py --census FOLDER
#   Only counts the named and unnamed actionable nodes of the main window and
#   of each window it opens, opened by the mouse at their design places, so
#   that builds without the keys can be counted too.
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP = "Tavi周记事本"
MAIN = "Tavi桌面记事"
WINDOW_LEFT, WINDOW_TOP = 187, 115  # 906 x 540 centred on 1280 x 800 above the taskbar allowance
TYPED = "keyboard only 42"
PASSWORD = "pw42"

ACTIONABLE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_LIST_ITEM,
}
# What each named control of the main window must be.
MAIN_CONTROLS = dict(
    [(day, "text") for day in ("周一", "周二", "周三", "周四", "周五", "周六/日")]
    + [(f"{slot} 周", "push button") for slot in "ABCDE"]
    + [(name, "push button") for name in ("关闭", "最小化", "最大化", "应用到桌面", "添加桌面背景", "月份", "选项",
                                           "打V", "打X", "插入日期", "字体颜色", "内容清空")]
    + [("日历和提示", "label")]
)
MENU_BUTTONS = ("月份", "选项")

failures = []


def fail(text):
    print("FAIL:", text)
    failures.append(text)


def wait_for(what, condition, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        try:
            value = condition()
        except Exception:  # the tree changes while it is read
            value = None
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)
    return None


def walk(node):
    stack = [node]
    while stack:
        current = stack.pop()
        yield current
        try:
            children = [current.getChildAtIndex(i) for i in range(current.childCount)]
        except Exception:
            children = []
        stack.extend(child for child in reversed(children) if child is not None)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and child.name == APP:
            return child
    return None


def window(name):
    app = application()
    if app is None:
        return None
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.name == name and child.getState().contains(pyatspi.STATE_VISIBLE):
            return child
    return None


def shown_windows():
    app = application()
    if app is None:
        return []
    children = [app.getChildAtIndex(i) for i in range(app.childCount)]
    return [c for c in children if c is not None and c.getState().contains(pyatspi.STATE_VISIBLE)]


def actionable(node):
    return node.getRole() in ACTIONABLE or node.getState().contains(pyatspi.STATE_EDITABLE)


def census(root, label, expected=None):
    """Counts the actionable nodes below root; with expected, checks their names and roles."""
    named, unnamed, found = 0, [], {}
    for node in walk(root):
        try:
            found.setdefault(node.name, set()).add(node.getRoleName())
            if not actionable(node):
                continue
            if node.name.strip():
                named += 1
            else:
                unnamed.append(node.getRoleName())
        except Exception:
            continue
    print(f"{label}: {named + len(unnamed)} actionable nodes, {named} named, {len(unnamed)} unnamed"
          + (f" ({', '.join(sorted(set(unnamed)))})" if unnamed else ""))
    if unnamed and expected is not None:
        fail(f"{label}: {len(unnamed)} actionable nodes without a name")
    for name, role in (expected or {}).items():
        if role not in found.get(name, set()):
            fail(f"{label}: expected {role} \"{name}\", found {found.get(name)}")
    return named, len(unnamed)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "80", *keys], check=True)
    time.sleep(0.3)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)
    time.sleep(0.3)


def click(x, y):  # only the census opens windows this way
    subprocess.run(["xdotool", "mousemove", str(WINDOW_LEFT + x), str(WINDOW_TOP + y), "click", "1"], check=True)
    time.sleep(0.6)


# Menus are popups, which Qt leaves out of the application's windows: they
# are reached by the focus events of their items.
focus_events = []


def listen_for_focus():
    pyatspi.Registry.registerEventListener(lambda event: event.detail1 and focus_events.append(event.source),
                                           "object:state-changed:focused")


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.05)


def focused():
    app = application()
    for node in walk(app):
        try:
            if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRole() != pyatspi.ROLE_FRAME:
                return node
        except Exception:
            continue
    pump(0.3)
    return focus_events[-1] if focus_events else None


def open_menu(label, keys):
    """The menu the keys open, with its first item selected."""
    focus_events.clear()
    key(*keys, "Down")
    item = wait_for(label, lambda: pump(0.2) or next((e for e in reversed(focus_events)
                                                          if e.getRole() == pyatspi.ROLE_MENU_ITEM), None))
    return item.parent if item else None


def choose(name, limit=20):
    """In the menu just opened, Down until its item of that name is selected, then Return:
    by name, so that a new item above it does not move the scenario to another window."""
    for _ in range(limit):
        key("Down")
        pump(0.2)
        items = [e for e in focus_events if e.getRole() in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM)]
        if items and items[-1].name == name:
            key("Return")
            return
    fail(f"Down never reached the menu item \"{name}\"")
    key("Escape")


def from_options(name, opened_by=lambda: key("F10")):
    focus_events.clear()
    opened_by()
    choose(name)


def focus_on(name, limit=20, step="Tab"):
    """Tab until the control of that name has the focus."""
    for step_taken in range(limit + 1):
        node = focused()
        if node is not None and node.name == name:
            return node
        if step_taken < limit:
            key(step)
    fail(f"Tab never reached \"{name}\"")
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def box(day):
    main = window(MAIN)
    return next(n for n in walk(main) if n.name == day and n.getState().contains(pyatspi.STATE_EDITABLE))


def start(folder, language="C.UTF-8"):
    env = {name: value for name, value in os.environ.items() if not name.startswith("LC_") and name != "LANGUAGE"}
    env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", LANG=language)
    program = subprocess.Popen([os.path.join(folder, "tavi")], env=env, stderr=subprocess.DEVNULL)
    wait_for("the program on the accessibility bus", application, 20)
    return program


def focus_main():
    wait_for("the main window", lambda: window(MAIN), 20)
    subprocess.run(["xdotool", "search", "--sync", "--name", MAIN, "windowfocus", "--sync"], check=True)
    time.sleep(0.5)


def dialog(name, opened_by):
    opened_by()
    return wait_for(f"the window \"{name}\"", lambda: window(name))


def scenario(folder, cli):
    listen_for_focus()
    program = start(folder)
    focus_main()
    main = window(MAIN)
    census(main, "main window", MAIN_CONTROLS)
    for node in walk(main):
        if node.name in MENU_BUTTONS:
            action = node.queryAction()
            if "ShowMenu" not in [action.getName(i) for i in range(action.nActions)]:
                fail(f"\"{node.name}\" does not say it opens a menu")

    # The options menu by F10, the month menu from its button.
    menu = open_menu("the options menu", ["F10"])
    if menu:
        census(menu, "options menu", {"内容导出": "menu item", "退出程序": "menu item", "自动更新壁纸": "menu item"})
    key("Escape")
    focus_main()
    focus_on("月份")
    menu = open_menu("the month menu", ["space"])
    if menu:
        census(menu, "month menu", {"1月": "menu item", "12月": "menu item", "今天": "menu item"})
    key("Escape")
    focus_main()
    focus_on("周一", step="shift+Tab")

    # Wednesday: Tab goes through the days in order.
    focus_on("周三", 2)
    type_text(TYPED)
    if TYPED not in text_of(box("周三")):
        fail("the text typed did not reach Wednesday's box")
    month_shown = lambda: next(n for n in walk(window(MAIN)) if n.name == "月份").description
    month = month_shown()
    key("alt+3")
    wait_for("slot C's empty Wednesday", lambda: text_of(box("周三")) == "")
    wait_for("slot C told as the one shown",
             lambda: [n.name for n in walk(window(MAIN)) if n.description == "正在显示"] == ["C 周"])
    key("ctrl+Next")
    wait_for("the next month", lambda: month_shown() != month)
    key("ctrl+Prior")
    wait_for("the month back", lambda: month_shown() == month)

    search = dialog("查找", lambda: key("ctrl+f"))
    if search:
        census(search, "search window", {"要查找的文字": "text", "查找结果": "list"})
        type_text(TYPED[:8])
        wait_for("a result", lambda: any(n.getRole() == pyatspi.ROLE_LIST_ITEM for n in walk(window("查找"))))
        census(window("查找"), "search window with a result", {})
        if not any(TYPED[:8] in n.name for n in walk(window("查找")) if n.getRole() == pyatspi.ROLE_LIST_ITEM):
            fail("the result does not read the words found")
        key("Return")
    focus_main()
    wait_for("Wednesday of slot A shown with the focus", lambda: focused() is not None and focused().name == "周三"
             and TYPED in text_of(focused()))

    export = os.path.join(folder, "exported.txt")
    key("ctrl+e")
    wait_for("the save window", lambda: len(shown_windows()) > 1)
    key("ctrl+a")
    type_text(export)
    key("Return")
    wait_for("the exported file", lambda: os.path.exists(export))
    focus_main()

    question = dialog("应用到桌面", lambda: key("ctrl+shift+a"))
    if question:
        census(question, "question before the wallpaper changes", {"确  定": "push button", "取  消": "push button",
                                                                  "关闭": "push button", "下次不再提示": "check box"})
        focus_on("确  定")
        key("space")
        # No desktop here to take the picture: the report says so.
        report = wait_for("the report that no desktop took the picture",
                          lambda: next((w for w in shown_windows() if w.name not in (MAIN, "应用到桌面")), None))
        if report:
            census(report, "message", {})
            key("Return")

    focus_main()
    backgrounds = dialog("背景图片选择", lambda: (focus_on("添加桌面背景"), key("space")))
    if backgrounds:
        census(backgrounds, "backgrounds window", {"背景图片": "list", "添  加": "push button", "移  除": "push button",
                                                  "确  定": "push button", "关闭": "push button"})
        key("Escape")
    focus_main()

    history = dialog("历史版本", lambda: key("ctrl+h"))
    if history:
        census(history, "history window", {"历史版本": "list", "恢  复": "push button", "关  闭": "push button",
                                          "关闭": "push button"})
        key("Escape")
    focus_main()

    sync = dialog("同步", lambda: from_options("同步…"))
    if sync:
        census(sync, "sync window", {"服务器地址": "text", "用户名": "text", "密码": "password text",
                                    "开启同步": "check box", "保  存": "push button", "立即同步": "push button",
                                    "删除账户": "push button", "关  闭": "push button", "关闭": "push button"})
        key("Escape")
    focus_main()

    password = dialog("登录密码设置", lambda: from_options("登陆密码"))
    if password:
        census(password, "password window", {"启动登录密码": "check box", "登录密码": "password text",
                                            "再次输入密码": "password text", "应   用": "push button",
                                            "关闭": "push button"})
        focus_on("启动登录密码")
        key("space")
        focus_on("登录密码")
        type_text(PASSWORD)
        focus_on("再次输入密码")
        type_text(PASSWORD)
        focus_on("应   用")
        key("space")
        done = wait_for("the password's confirmation", lambda: next(
            (w for w in shown_windows() if w.name not in (MAIN, "登录密码设置")), None))
        if done:
            key("Return")

    # 退出程序, the options menu's last item.
    focus_main()
    key("F10", "Up", "Return")
    try:
        if program.wait(10) != 0:
            fail(f"退出程序 ended the program with status {program.returncode}")
    except subprocess.TimeoutExpired:
        fail("退出程序 did not end the program")
        program.kill()

    # The next start asks for the password.
    program = start(folder)
    login = wait_for("the login window", lambda: window("登录"), 20)
    if login:
        census(login, "login window", {"密码": "password text", "确定": "push button", "取消": "push button",
                                       "忘记密码": "push button"})
        subprocess.run(["xdotool", "search", "--sync", "--name", "登录", "windowfocus", "--sync"], check=False)
        type_text(PASSWORD)
        key("Return")
        focus_main()
        key("F10", "Up", "Return")
    try:
        program.wait(10)
    except subprocess.TimeoutExpired:
        program.kill()

    # What the keys stored and wrote, read by tavi-cli.
    found = subprocess.run([cli, "search", "--folder", folder, "--", TYPED], capture_output=True, text=True).stdout
    print("tavi-cli search:", found.strip())
    lines = [line.split() for line in found.splitlines() if line.strip()]
    if len(lines) != 1 or lines[0][2:4] != ["A", "星期三"]:
        fail("the notes do not hold the text in slot A's Wednesday: " + found)
    elif os.path.exists(export):
        year, month = lines[0][0], lines[0][1]
        again = os.path.join(folder, "again.txt")
        subprocess.run([cli, "export", "--folder", folder, "--slot", "A", "--month", month, "--year", year, again],
                       check=True)
        if open(export, "rb").read() != open(again, "rb").read():
            fail("the program's export differs from tavi-cli export of the same week")
        if TYPED.encode() not in open(export, "rb").read():
            fail("the exported file lacks the text")


CHINESE_TEXTS = set(MAIN_CONTROLS) | {MAIN, "|  选项", "周 一", "周 二", "周 三", "周 四", "周 五", "周 六/日"}
ENGLISH_TEXTS = {
    "Tavi Desktop Notes", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday/Sunday",
    "Week A", "Week E", "Month", "Options", "|  Options", "Apply", "Add background", "Close", "Minimise", "Maximise",
    "Tick", "Cross", "Insert date", "Text colour", "Clear", "Calendar and tips",
}


def texts_of(root):
    texts = set()
    for node in walk(root):
        texts.update(text for text in (node.name, node.description) if text)
    return texts


def language(folder):
    import re
    import xml.etree.ElementTree as ET
    ts = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "translations", "tavi_en.ts")
    unfinished = [m.find("source").text for m in ET.parse(ts).iter("message")
                  if m.find("translation").get("type") == "unfinished" or not m.find("translation").text]
    if unfinished:
        fail(f"{len(unfinished)} texts without an English translation, the first: {unfinished[0]}")
    for lang, expected, title in (("en_US.UTF-8", ENGLISH_TEXTS, "Tavi Desktop Notes"),
                                  ("zh_CN.UTF-8", CHINESE_TEXTS, MAIN), ("C.UTF-8", CHINESE_TEXTS, MAIN)):
        program = start(folder, lang)
        main = wait_for(f"the main window under {lang}", lambda: window(title), 20)
        if main:
            time.sleep(0.5)
            texts = texts_of(main)
            for text in sorted(expected - texts):
                fail(f"{lang}: no \"{text}\" in the window")
            chinese = sorted(t for t in texts if re.search(r"[\u4e00-\u9fff]", t))
            if lang.startswith("en") and chinese:
                fail(f"{lang}: Chinese texts left: {chinese}")
            print(f"{lang}: {len(texts)} texts in the main window, {len(chinese)} of them Chinese")
        program.terminate()
        program.wait(10)


def census_only(folder):
    listen_for_focus()
    program = start(folder)
    focus_main()
    census(window(MAIN), "main window")
    windows = [
        ("search window", lambda: key("ctrl+f")),
        ("question before the wallpaper changes", lambda: click(850, 63)),
        ("backgrounds window", lambda: click(65, 356)),
        ("history window", lambda: from_options("历史版本…", lambda: click(760, 66))),
        ("sync window", lambda: from_options("同步…", lambda: click(760, 66))),
        ("password window", lambda: from_options("登陆密码", lambda: click(760, 66))),
    ]
    for label, opened_by in windows:
        focus_main()
        opened_by()
        shown = wait_for(label, lambda: next((w for w in shown_windows() if w.name != MAIN), None))
        if shown:
            census(shown, label)
            key("Escape")
            wait_for(label + " to close", lambda: all(w.name == MAIN for w in shown_windows()))
    program.terminate()
    program.wait(10)


if __name__ == "__main__":
    if sys.argv[1] == "--census":
        census_only(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == "--language":
        language(sys.argv[2])
    else:
        scenario(sys.argv[1], sys.argv[2])
    if failures:
        print(f"{len(failures)} failures")
        sys.exit(1)
    print("checks passed")
