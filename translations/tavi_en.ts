<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>tavi</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>Alt+1 … Alt+5：换到 A–E 周页</source>
        <translation>Alt+1 … Alt+5: week page A–E</translation>
    </message>
    <message>
        <source>Ctrl+PgUp / Ctrl+PgDown：上一个月 / 下一个月（跨过年份）</source>
        <translation>Ctrl+PgUp / Ctrl+PgDown: previous / next month (across years)</translation>
    </message>
    <message>
        <source>Alt+Home：今天所在的月份</source>
        <translation>Alt+Home: today&apos;s month</translation>
    </message>
    <message>
        <source>Ctrl+Shift+A：应用到桌面</source>
        <translation>Ctrl+Shift+A: Apply to desktop</translation>
    </message>
    <message>
        <source>Ctrl+E：内容导出</source>
        <translation>Ctrl+E: Export</translation>
    </message>
    <message>
        <source>Ctrl+H：历史版本…</source>
        <translation>Ctrl+H: History…</translation>
    </message>
    <message>
        <source>Ctrl+F：查找…</source>
        <translation>Ctrl+F: Find…</translation>
    </message>
    <message>
        <source>F1：帮助说明</source>
        <translation>F1: Help</translation>
    </message>
    <message>
        <source>F10：打开选项菜单</source>
        <translation>F10: open the Options menu</translation>
    </message>
    <message>
        <source>Ctrl+;：插入日期</source>
        <translation>Ctrl+;: Insert date</translation>
    </message>
    <message>
        <source>Ctrl+Shift+C：字体颜色</source>
        <translation>Ctrl+Shift+C: Text colour</translation>
    </message>
    <message>
        <source>Shift+F10 或菜单键：日框的右键菜单（打V、打X、撤销……）</source>
        <translation>Shift+F10 or the menu key: the day box&apos;s menu (Tick, Cross, Undo …)</translation>
    </message>
    <message>
        <source>Tavi周记事本</source>
        <translation>Tavi Weekly Notebook</translation>
    </message>
    <message>
        <source>本周内容未能保存，退出后将会丢失。
仍要退出吗？</source>
        <translation>This week&apos;s notes could not be saved and will be lost when you quit.
Quit anyway?</translation>
    </message>
    <message>
        <source>本周内容未能保存，切换后将会丢失。
仍要切换吗？</source>
        <translation>This week&apos;s notes could not be saved and will be lost when you switch.
Switch anyway?</translation>
    </message>
    <message>
        <source>今天是 %1年%2月%3日(%4)</source>
        <translation>Today is %4 %3/%2/%1</translation>
    </message>
    <message>
        <source>Tavi桌面记事</source>
        <translation>Tavi Desktop Notes</translation>
    </message>
    <message>
        <source>本周内容未能保存：</source>
        <translation>This week&apos;s notes could not be saved: </translation>
    </message>
    <message>
        <source>本周内容未能读取：</source>
        <translation>This week&apos;s notes could not be read: </translation>
    </message>
    <message>
        <source>帮助说明 - Tavi周记事本</source>
        <translation>Help - Tavi Weekly Notebook</translation>
    </message>
    <message>
        <source>%1年%2月</source>
        <translation>%2/%1</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>%1 周</source>
        <translation>Week %1</translation>
    </message>
    <message>
        <source>月份</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>|  选项</source>
        <translation>|  Options</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>添加桌面背景</source>
        <translation>Add background</translation>
    </message>
    <message>
        <source>应用到桌面</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>打V</source>
        <translation>Tick</translation>
    </message>
    <message>
        <source>打X</source>
        <translation>Cross</translation>
    </message>
    <message>
        <source>插入日期</source>
        <translation>Insert date</translation>
    </message>
    <message>
        <source>字体颜色</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>内容清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>备忘</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>1月</source>
        <translation>January</translation>
    </message>
    <message>
        <source>2月</source>
        <translation>February</translation>
    </message>
    <message>
        <source>3月</source>
        <translation>March</translation>
    </message>
    <message>
        <source>4月</source>
        <translation>April</translation>
    </message>
    <message>
        <source>5月</source>
        <translation>May</translation>
    </message>
    <message>
        <source>6月</source>
        <translation>June</translation>
    </message>
    <message>
        <source>7月</source>
        <translation>July</translation>
    </message>
    <message>
        <source>8月</source>
        <translation>August</translation>
    </message>
    <message>
        <source>9月</source>
        <translation>September</translation>
    </message>
    <message>
        <source>10月</source>
        <translation>October</translation>
    </message>
    <message>
        <source>11月</source>
        <translation>November</translation>
    </message>
    <message>
        <source>12月</source>
        <translation>December</translation>
    </message>
    <message>
        <source>上一年</source>
        <translation>Previous year</translation>
    </message>
    <message>
        <source>下一年</source>
        <translation>Next year</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>内容导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>查找…</source>
        <translation>Find…</translation>
    </message>
    <message>
        <source>历史版本…</source>
        <translation>History…</translation>
    </message>
    <message>
        <source>登陆密码</source>
        <translation>Login password</translation>
    </message>
    <message>
        <source>自动更新壁纸</source>
        <translation>Update wallpaper automatically</translation>
    </message>
    <message>
        <source>帮助说明</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>意见反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>撤销(Ctrl+Z)</source>
        <translation>Undo (Ctrl+Z)</translation>
    </message>
    <message>
        <source>找到旧版的笔记 %1，可用此命令导入：%2 import-mdb --folder %3 %1</source>
        <translation>Notes of the old version were found in %1; this command imports them: %2 import-mdb --folder %3 %1</translation>
    </message>
    <message>
        <source>无法建立数据文件夹 %1：%2</source>
        <translation>Cannot make the data folder %1: %2</translation>
    </message>
    <message>
        <source>配置文件加载失败，请重试！</source>
        <translation>The settings files could not be loaded, please try again!</translation>
    </message>
    <message>
        <source>今天：%1年%2月%3日(%4)</source>
        <translation>Today: %4 %3/%2/%1</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;margin: 5px 0 0 0;&quot;&gt;&lt;b&gt;小提示&lt;/b&gt;&lt;/p&gt;&lt;p style=&quot;margin: 0;&quot;&gt;· 日框右键：复制 粘贴 删除 剪切 打V 打X 撤销&lt;/p&gt;&lt;p style=&quot;margin: 0;&quot;&gt;· √ 打勾，X 打叉，日期 插入今天，红块 字的颜色&lt;/p&gt;&lt;p style=&quot;margin: 0;&quot;&gt;· 内容清空：清空本周六格，可在 选项 → 历史版本… 找回&lt;/p&gt;&lt;p style=&quot;margin: 0;&quot;&gt;· 应用到桌面：把本周写到桌面壁纸上&lt;/p&gt;&lt;p style=&quot;margin: 0;&quot;&gt;· 每个命令的用法：选项 → 帮助说明&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;margin: 5px 0 0 0;&quot;&gt;&lt;b&gt;Tips&lt;/b&gt;&lt;/p&gt;&lt;p style=&quot;margin: 0;&quot;&gt;· Right-click a day box: Copy Paste Delete Cut Tick Cross Undo&lt;/p&gt;&lt;p style=&quot;margin: 0;&quot;&gt;· √ ticks, X crosses, Date inserts today, the red square colours text&lt;/p&gt;&lt;p style=&quot;margin: 0;&quot;&gt;· Clear: empties this week, Options → History… brings it back&lt;/p&gt;&lt;p style=&quot;margin: 0;&quot;&gt;· Apply: puts this week on the desktop wallpaper&lt;/p&gt;&lt;p style=&quot;margin: 0;&quot;&gt;· How each command works: Options → Help&lt;/p&gt;</translation>
    </message>
    <message>
        <source>欢迎告诉我们问题和建议。请写明：
1. 程序版本：Tavi周记事本 %1
2. 你的系统和桌面，例如 Debian 12、GNOME
3. 做了哪些步骤，看到了什么，本来希望看到什么（有提示时请照抄原文）
请把这些发到你得到这个程序的地方：下载它的网站或项目页面，或者交给你程序的人。</source>
        <translation>Problems and ideas are welcome. Please write down:
1. The program&apos;s version: Tavi Weekly Notebook %1
2. Your system and desktop, for example Debian 12, GNOME
3. What you did, what you saw and what you expected (copy any message word for word)
Send this to where you got the program: the website or project page you downloaded it from, or the person who gave it to you.</translation>
    </message>
    <message>
        <source>日历和提示</source>
        <translation>Calendar and tips</translation>
    </message>
    <message>
        <source>无法在这个桌面上自动设置壁纸。
合成好的图片保存在：
%1
可以手动把它设为桌面壁纸。</source>
        <translation>The wallpaper cannot be set automatically on this desktop.
The finished picture is saved at:
%1
You can make it the wallpaper yourself.</translation>
    </message>
    <message>
        <source>您确定要更换壁纸？</source>
        <translation>Change the wallpaper?</translation>
    </message>
    <message>
        <source>下次不再提示</source>
        <translation>Don&apos;t ask again</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>背景图片选择</source>
        <translation>Background pictures</translation>
    </message>
    <message>
        <source>背景图片</source>
        <translation>Background pictures</translation>
    </message>
    <message>
        <source>注：可添加多个壁纸大 小1024*768/1400*900之间</source>
        <translation>Note: add as many wallpapers as you like, between 1024*768 and 1400*900</translation>
    </message>
    <message>
        <source>图像格式：</source>
        <translation>Picture formats:</translation>
    </message>
    <message>
        <source>移  除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>添  加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>添加失败，请重试！</source>
        <translation>Adding failed, please try again!</translation>
    </message>
    <message>
        <source>添加背景图片异常，请重试！</source>
        <translation>The background picture could not be added, please try again!</translation>
    </message>
    <message>
        <source>周一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>周二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>周三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>周四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>周五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>周六/日</source>
        <translation>Saturday/Sunday</translation>
    </message>
    <message>
        <source>历史版本</source>
        <translation>History</translation>
    </message>
    <message>
        <source>这一周还没有历史版本。</source>
        <translation>This week has no earlier versions yet.</translation>
    </message>
    <message>
        <source>恢  复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>关  闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>用户名：Tavi周记事本</source>
        <translation>User: Tavi Weekly Notebook</translation>
    </message>
    <message>
        <source>密  码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>忘记密码</source>
        <translation>Forgot password</translation>
    </message>
    <message>
        <source>登陆提示</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>密码不正确,请重新输入登录密码!</source>
        <translation>Wrong password, please enter the login password again!</translation>
    </message>
    <message>
        <source>登录密码设置</source>
        <translation>Login password</translation>
    </message>
    <message>
        <source>启动登录密码</source>
        <translation>Ask for a password at start</translation>
    </message>
    <message>
        <source>请输入登录密码：</source>
        <translation>Login password:</translation>
    </message>
    <message>
        <source>登录密码</source>
        <translation>Login password</translation>
    </message>
    <message>
        <source>请再次输入密码：</source>
        <translation>Password again:</translation>
    </message>
    <message>
        <source>再次输入密码</source>
        <translation>Password again</translation>
    </message>
    <message>
        <source>应   用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>取消密码成功!</source>
        <translation>The password is switched off!</translation>
    </message>
    <message>
        <source>两次输入的密码不一致!</source>
        <translation>The two passwords differ!</translation>
    </message>
    <message>
        <source>设置登录密码成功!</source>
        <translation>The login password is set!</translation>
    </message>
    <message>
        <source>请再次输入登录密码!</source>
        <translation>Please enter the login password again!</translation>
    </message>
    <message>
        <source>请输入登录密码!</source>
        <translation>Please enter the login password!</translation>
    </message>
    <message>
        <source>%1年%2月 %3 %4</source>
        <translation>%2/%1 %3 %4</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>要查找的文字</source>
        <translation>Text to find</translation>
    </message>
    <message>
        <source>查找结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>记事</source>
        <translation> notes</translation>
    </message>
    <message>
        <source>文件名不能为空！</source>
        <translation>The file name must not be empty!</translation>
    </message>
    <message>
        <source>无法写入文件 %1：文件是只读的</source>
        <translation>Cannot write the file %1: it is read-only</translation>
    </message>
    <message>
        <source>%1 已存在。
要替换它吗？</source>
        <translation>%1 already exists.
Replace it?</translation>
    </message>
    <message>
        <source>周 一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>周 二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>周 三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>周 四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>周 五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>周 六/日</source>
        <translation>Saturday/Sunday</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>三</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>无法建立文件夹 %1</source>
        <translation>Cannot make the folder %1</translation>
    </message>
    <message>
        <source>今天的备份 %1 没有通过检查，已删除：%2</source>
        <translation>Today&apos;s backup %1 failed its check and was deleted: %2</translation>
    </message>
    <message>
        <source>无法保存备份 %1</source>
        <translation>Cannot save the backup %1</translation>
    </message>
    <message>
        <source>无法打开数据库文件 %1</source>
        <translation>Cannot open the database file %1</translation>
    </message>
    <message>
        <source>数据库文件只能读取，不能写入：%1</source>
        <translation>The database file can be read but not written: %1</translation>
    </message>
    <message>
        <source>没有 %1 的备份</source>
        <translation>There is no backup of %1</translation>
    </message>
    <message>
        <source>备份 %1 没有通过检查：%2</source>
        <translation>The backup %1 failed its check: %2</translation>
    </message>
    <message>
        <source>无法删除 %1</source>
        <translation>Cannot delete %1</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>The disk is full</translation>
    </message>
    <message>
        <source>读写磁盘时出错</source>
        <translation>The disk could not be read or written</translation>
    </message>
    <message>
        <source>数据库正被另一个程序使用</source>
        <translation>Another program is using the database</translation>
    </message>
    <message>
        <source>数据库文件不可写</source>
        <translation>The database file cannot be written</translation>
    </message>
    <message>
        <source>数据库文件已损坏</source>
        <translation>The database file is damaged</translation>
    </message>
    <message>
        <source>无法打开数据库文件</source>
        <translation>Cannot open the database file</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>数据库文件已被移走或替换</source>
        <translation>The database file has been moved or replaced</translation>
    </message>
    <message>
        <source>无法写入文件 %1：它是另一个用户的链接</source>
        <translation>Cannot write the file %1: it is another user&apos;s link</translation>
    </message>
    <message>
        <source>无法写入文件 %1：文件属于另一个用户</source>
        <translation>Cannot write the file %1: it belongs to another user</translation>
    </message>
    <message>
        <source>无法读取文件 %1：%2</source>
        <translation>Cannot read the file %1: %2</translation>
    </message>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>无法删除文件 %1：%2</source>
        <translation>Cannot delete the file %1: %2</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>Cannot make the folder %1</translation>
    </message>
    <message>
        <source>找不到文件 %1</source>
        <translation>Cannot find the file %1</translation>
    </message>
    <message>
        <source>文件 %1 不完整</source>
        <translation>The file %1 is incomplete</translation>
    </message>
    <message>
        <source>正在显示</source>
        <translation>shown</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Delete：内容清空</source>
        <translation>Ctrl+Shift+Delete: Clear</translation>
    </message>
    <message>
        <source>同步…</source>
        <translation>Sync…</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;
&lt;h2&gt;Tavi周记事本 帮助说明&lt;/h2&gt;
&lt;p&gt;版本 %1。一周一页：周一到周五各一个日框，周六和周日合为一个（灰色的那格）。写下的内容随写随存，不需要保存。&lt;/p&gt;

&lt;h3&gt;周页 A–E 和月份&lt;/h3&gt;
&lt;p&gt;每个月有五个周页。点窗口上方的 &lt;b&gt;A B C D E&lt;/b&gt; 换页，正在显示的那一页字母是红色。
A–E 只是五个标签，哪一页记哪一周由你自己安排。&lt;/p&gt;
&lt;p&gt;右上方蓝色的大数字是正在显示的月份。点它打开&lt;b&gt;月份菜单&lt;/b&gt;（1月–12月），选一个月就换到那个月的同一个周页。
菜单下方的&lt;b&gt;上一年&lt;/b&gt;和&lt;b&gt;下一年&lt;/b&gt;换到前一年或后一年的同一个月，这时月份前面会显示年份，例如“2025年12月”；&lt;b&gt;今天&lt;/b&gt;回到今天所在的月份。
在别的年份里输入、导出和应用到桌面都和今年一样。左上方的小日历跟着显示同一个月，今天标成蓝色。&lt;/p&gt;

&lt;h3&gt;日框&lt;/h3&gt;
&lt;p&gt;在日框里直接输入。每输入一个字都会保存到笔记数据库。万一保存失败，程序会提示“本周内容未能保存”和原因，日框里的字仍在，
之后的每次输入照样再试着保存；这时换页、换月或退出之前会先问你，默认是“否”。一周的内容读不出来时，程序会提示“本周内容未能读取”，日框保持空白，不能编辑。&lt;/p&gt;
&lt;p&gt;在日框里点鼠标右键打开菜单：&lt;/p&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;复制&lt;/b&gt;：复制选中的内容。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;粘贴&lt;/b&gt;：把剪贴板的内容贴到光标处，替换选中的内容。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;删除&lt;/b&gt;：删除选中的内容。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;剪切&lt;/b&gt;：复制选中的内容，再把它删除。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;打V&lt;/b&gt;：在光标处插入 √。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;打X&lt;/b&gt;：在光标处插入 ×。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;撤销(Ctrl+Z)&lt;/b&gt;：撤销上一次编辑。&lt;/li&gt;
&lt;/ul&gt;

&lt;h3&gt;工具栏&lt;/h3&gt;
&lt;p&gt;下面的按钮都作用于光标所在的日框；光标不在日框里时，它们什么也不做。&lt;/p&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;√&lt;/b&gt;：插入 √，和右键菜单的“打V”一样。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;X&lt;/b&gt;：插入 ×，和“打X”一样。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;日期&lt;/b&gt;（插入日期）：插入今天的日期，例如“ 2010.06.01 (二)”。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;红色小方块&lt;/b&gt;（字体颜色）：选一种颜色，选中的文字就变成这种颜色。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;内容清空&lt;/b&gt;：把本周六个日框全部清空并保存。它不询问；清空前的内容作为一个历史版本保留，可以用“选项”里的“历史版本…”找回。&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;注意：打勾、打叉和日期插入后不能撤销，在它们之前的编辑也不能再撤销。&lt;/p&gt;

&lt;h3&gt;应用到桌面&lt;/h3&gt;
&lt;p&gt;把本周六个日框的文字画成一张图，半透明地叠在一张背景图片的右上方，再把结果设为桌面壁纸。
每点一次，换用背景列表里的另一张图片，轮流使用。&lt;/p&gt;
&lt;p&gt;设置之前会问“您确定要更换壁纸？”：点&lt;b&gt;确定&lt;/b&gt;设置壁纸，点&lt;b&gt;取消&lt;/b&gt;、X 或按 Esc 什么也不做。
勾选“下次不再提示”再点确定，以后就不再问；想让它重新询问，把 Data/configSetBg.ini 的第一行改成 1。&lt;/p&gt;
&lt;p&gt;如果在你的桌面上无法自动设置壁纸，程序会告诉你合成好的图片保存在哪里（source/DeskTopBG/Mix.bmp），你可以自己把它设为壁纸。&lt;/p&gt;

&lt;h3&gt;添加桌面背景&lt;/h3&gt;
&lt;p&gt;左边的“添加桌面背景”打开背景图片选择窗口，里面列出全部背景：&lt;/p&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;添加&lt;/b&gt;：选一张 BMP、JPG 或 GIF 图片。它被复制到 source/DeskTopBG 并转换成 BMP；宽于 1280 像素的图片缩小到 1280×768。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;移除&lt;/b&gt;：从列表中去掉选中的图片（默认背景 A1.bmp 不会被去掉）。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;确定&lt;/b&gt;：选中的图片成为当前背景，下一次“应用到桌面”就用它；然后关闭窗口。右上角的关闭按钮不做改动就关闭窗口。&lt;/li&gt;
&lt;/ul&gt;

&lt;h3&gt;选项菜单&lt;/h3&gt;
&lt;p&gt;点右上方的“选项”打开：&lt;/p&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;内容导出&lt;/b&gt;：把本周六个日框的文字写成一个文本文件（GBK 编码），文件名默认为“A记事.txt”（字母是当前周页）。文件已经存在时，先问你是否替换。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;查找…&lt;/b&gt;（也可以按 Ctrl+F）：输入要找的文字，下面立刻列出所有写有这段文字的日子（不分年份，最新的在前，
不分字母大小写），每行显示年月、周页、星期几和文字前后的几个字。在一行上双击或按回车，就显示那一周，光标停在找到的文字上。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;历史版本…&lt;/b&gt;：列出这一周以前保存过的内容（时间和每天的开头几个字）。一周的内容保持十分钟不变以后再被改写时，
以及“内容清空”和恢复之前，原来的内容都留作一个版本：从被替换时算起，7 天内的全部保留，之后每天留最后一个，保留 90 天。
选一个版本点“恢复”，它就回到日框里并保存；被替换的内容也留作一个版本。日框里有没能保存的内容时，恢复前先询问。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;同步…&lt;/b&gt;：填写 CalDAV 服务器的地址（Nextcloud、Radicale、Baïkal 等）、用户名和密码，点“立即同步”。每个写了字的日框成为日历里的一条日志，
别的设备上的本程序和手机上显示日志的应用（例如 DAVx5 加 jtx Board）都能看到。停笔 5 秒后、每 5 分钟、启动时和关闭前各同步一次。
两边改了同一天时，较新的内容留在日框里，另一边的内容作为标着“同步冲突”的历史版本保留。去掉“开启同步”或“删除账户”不会删除本机的笔记。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;登陆密码&lt;/b&gt;：勾选“启动登录密码”，把密码输入两次，点“应用”。以后每次启动都先要输入密码，点“取消”则不启动。
去掉勾选再点“应用”就取消密码。密码只以哈希保存，不保存原文。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;自动更新壁纸&lt;/b&gt;（默认勾选）：点过一次“应用到桌面”以后，改动本周的内容，停笔 10 秒后壁纸就按新内容重画，
用的还是上次那张背景，不再询问，也不换到下一张；每次登录时也重画一次（需要安装了软件包）。桌面已经换成别的壁纸时不再重画。
去掉勾选就不再自动更新。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;帮助说明&lt;/b&gt;：打开这一页。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;意见反馈&lt;/b&gt;：打开本项目的问题反馈页面；程序没有配置这个页面时，告诉你怎样报告问题、要写些什么。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;退出程序&lt;/b&gt;：立刻退出。笔记早已随写随存；窗口的位置、大小和当前周页不会记下。&lt;/li&gt;
&lt;/ul&gt;

&lt;h3&gt;窗口右上角的按钮&lt;/h3&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;最小化&lt;/b&gt;：窗口收到任务栏。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;最大化&lt;/b&gt;：窗口占满屏幕（留出任务栏的位置）；再点一次回到 906×540，放在屏幕中间。&lt;/li&gt;
&lt;li&gt;&lt;b&gt;关闭&lt;/b&gt;：保存本周、窗口的位置和大小、当前周页和月份，然后退出。下次启动时回到这里。&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;按住窗口的空白处可以拖动窗口，按住窗口边缘可以改变大小。&lt;/p&gt;

&lt;h3&gt;键盘&lt;/h3&gt;
&lt;p&gt;不用鼠标也能做每件事。Tab 依次走过周一到周六/日的日框，再走过 A–E、月份、选项、应用到桌面、小日历、添加桌面背景和右上角的按钮；
Shift+Tab 往回走。在日框里按 Ctrl+Tab 输入一个制表符。按钮上按空格或回车就是点它，菜单里用方向键和回车。&lt;/p&gt;
%3

&lt;h3&gt;数据保存在哪里&lt;/h3&gt;
&lt;p&gt;全部在程序文件夹里：&lt;b&gt;%2&lt;/b&gt;&lt;/p&gt;
&lt;ul&gt;
&lt;li&gt;Data/UserData.db：全部笔记和它们的历史版本（运行时旁边还有 -wal、-shm 两个文件）&lt;/li&gt;
&lt;li&gt;Data/backups/：笔记数据库每天的副本（UserData-年-月-日.db），保留最近 7 天的和之前 4 周每周一个&lt;/li&gt;
&lt;li&gt;Data/FormSize.ini、content.ini、configSetBg.ini：窗口位置、备忘内容、更换壁纸前是否询问&lt;/li&gt;
&lt;li&gt;Data/BGPicList.ini：背景图片列表&lt;/li&gt;
&lt;li&gt;Data/AutoWallpaper.ini：是否自动更新壁纸，以及上次应用到桌面用的背景和壁纸&lt;/li&gt;
&lt;li&gt;Data/loginstr.db：登录密码（哈希）&lt;/li&gt;
&lt;li&gt;source/DeskTopBG/：背景图片和生成的壁纸 Mix.bmp&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;备份：程序每天第一次启动或保存时自动把笔记数据库复制到 Data/backups 并检查副本。另外备份时，先退出程序，再复制整个 Data 文件夹
（以及你添加到 source/DeskTopBG 的图片）。恢复时把它们放回原处。&lt;/p&gt;
&lt;p&gt;要回到某天的自动副本，退出程序后在终端里运行 &lt;b&gt;tavi-cli backups&lt;/b&gt; 列出副本，再运行 &lt;b&gt;tavi-cli restore-backup 年-月-日&lt;/b&gt;。
它先把现在的数据库另存为 Data/backups/UserData-before-restore-….db，再放回副本。不要手工把副本复制到 Data/UserData.db 上：
程序异常结束后留下的 -wal 文件会把它弄坏。&lt;/p&gt;
&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;
&lt;h2&gt;Tavi Weekly Notebook: Help&lt;/h2&gt;
&lt;p&gt;Version %1. One page per week: a day box for each day from Monday to Friday, and one for Saturday and Sunday together (the grey one). What you write is stored as you write it; there is nothing to save.&lt;/p&gt;

&lt;h3&gt;Week pages A–E and months&lt;/h3&gt;
&lt;p&gt;Every month has five week pages. &lt;b&gt;A B C D E&lt;/b&gt; at the top of the window switch pages; the letter of the page shown is red.
A–E are only five labels: which page holds which week is up to you.&lt;/p&gt;
&lt;p&gt;The big blue number at the top right is the month shown. It opens the &lt;b&gt;month menu&lt;/b&gt; (January–December); a month switches to the same week page of that month.
&lt;b&gt;Previous year&lt;/b&gt; and &lt;b&gt;Next year&lt;/b&gt; below them go to the same month a year earlier or later, and the month then shows its year, for example &quot;12/2025&quot;; &lt;b&gt;Today&lt;/b&gt; goes back to today&apos;s month.
Typing, exporting and applying work in other years as in this one. The small calendar at the top left shows the same month, with today in blue.&lt;/p&gt;

&lt;h3&gt;Day boxes&lt;/h3&gt;
&lt;p&gt;Type straight into a day box. Every character is stored in the notes database. Should a save fail, the program says &quot;This week&apos;s notes could not be saved&quot; and why; the text stays in the box
and every later change tries again, and before you switch pages or months or quit you are asked first (the default is &quot;No&quot;). When a week cannot be read, the program says &quot;This week&apos;s notes could not be read&quot; and the boxes stay empty and cannot be edited.&lt;/p&gt;
&lt;p&gt;Right-click a day box for its menu:&lt;/p&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;Copy&lt;/b&gt;: copies the selection.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Paste&lt;/b&gt;: puts the clipboard at the caret, in place of the selection.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Delete&lt;/b&gt;: deletes the selection.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Cut&lt;/b&gt;: copies the selection, then deletes it.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Tick&lt;/b&gt;: inserts √ at the caret.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Cross&lt;/b&gt;: inserts × at the caret.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Undo (Ctrl+Z)&lt;/b&gt;: undoes the last edit.&lt;/li&gt;
&lt;/ul&gt;

&lt;h3&gt;Toolbar&lt;/h3&gt;
&lt;p&gt;These buttons work on the day box with the caret; with the caret elsewhere they do nothing.&lt;/p&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;√&lt;/b&gt;: inserts √, as Tick does.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;X&lt;/b&gt;: inserts ×, as Cross does.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Date&lt;/b&gt; (Insert date): inserts today&apos;s date, for example &quot; 2010.06.01 (Tue)&quot;.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;The red square&lt;/b&gt; (Text colour): choose a colour for the selected text.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Clear&lt;/b&gt;: empties all six day boxes of this week and stores that. It does not ask; what was there is kept as a version that Options → History… brings back.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;Note: ticks, crosses and dates cannot be undone, nor can the edits before them.&lt;/p&gt;

&lt;h3&gt;Apply to the desktop&lt;/h3&gt;
&lt;p&gt;&lt;b&gt;Apply&lt;/b&gt; draws the text of this week&apos;s six day boxes as a picture, lays it half-transparent over the top right of a background picture and makes the result the desktop wallpaper.
Each time it uses the next picture of the background list, in turn.&lt;/p&gt;
&lt;p&gt;Before that it asks &quot;Change the wallpaper?&quot;: &lt;b&gt;OK&lt;/b&gt; sets the wallpaper, &lt;b&gt;Cancel&lt;/b&gt;, X or Esc do nothing.
With &quot;Don&apos;t ask again&quot; ticked, OK stops the question; to have it again, set the first line of Data/configSetBg.ini to 1.&lt;/p&gt;
&lt;p&gt;When the wallpaper cannot be set on your desktop, the program tells you where the finished picture lies (source/DeskTopBG/Mix.bmp), so you can set it yourself.&lt;/p&gt;

&lt;h3&gt;Add background&lt;/h3&gt;
&lt;p&gt;&lt;b&gt;Add background&lt;/b&gt; at the left opens the background pictures window with every background:&lt;/p&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;Add&lt;/b&gt;: choose a BMP, JPG or GIF picture. It is copied into source/DeskTopBG and converted to BMP; pictures wider than 1280 pixels are made 1280×768.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Remove&lt;/b&gt;: takes the selected picture out of the list (the default background A1.bmp stays).&lt;/li&gt;
&lt;li&gt;&lt;b&gt;OK&lt;/b&gt;: the selected picture becomes the current background, used by the next Apply; the window closes. The close button at the top right closes it without a change.&lt;/li&gt;
&lt;/ul&gt;

&lt;h3&gt;Options menu&lt;/h3&gt;
&lt;p&gt;&lt;b&gt;Options&lt;/b&gt; at the top right opens it:&lt;/p&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;Export&lt;/b&gt;: writes the text of this week&apos;s six day boxes into a text file (GBK); the name proposed is &quot;A notes.txt&quot; (the letter is the page shown). When the file exists you are asked before it is replaced.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Find…&lt;/b&gt; (or Ctrl+F): type the text to find; every day holding it is listed at once (any year, newest first,
case ignored), with its month, page, weekday and the words around it. Double-click a row or press Enter to show that week, the caret on the text found.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;History…&lt;/b&gt;: lists the earlier states of this week (the time and the first words of each day). When a week has stood for ten minutes and is changed again,
and before Clear and a restore, the old state is kept as a version: all of them for 7 days after they were replaced, then the last of each day for 90 days.
Choose one and press Restore: it comes back into the day boxes and is stored; the state it replaces is kept too. With unsaved text in the boxes you are asked first.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Sync…&lt;/b&gt;: enter the address of a CalDAV server (Nextcloud, Radicale, Baïkal and others), the user name and the password, and press &quot;Sync now&quot;. Every day box with text becomes a journal entry in the calendar,
seen by this program on your other computers and by phone apps that show journals (DAVx5 with jtx Board, for example). It syncs 5 seconds after you stop typing, every 5 minutes, at start and before closing.
When both sides changed the same day, the newer text stays in the day box and the other side&apos;s is kept as a version marked &quot;sync conflict&quot; in History. Unticking &quot;Sync on&quot; or &quot;Remove account&quot; does not delete the notes on this computer.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Login password&lt;/b&gt;: tick &quot;Ask for a password at start&quot;, type the password twice and press Apply. From then on every start asks for it; Cancel does not start the program.
Untick it and press Apply to switch the password off. Only a hash of the password is stored.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Update wallpaper automatically&lt;/b&gt; (on by default): once you have used Apply, changes to this week redraw the wallpaper 10 seconds after you stop typing,
on the same background, without asking and without moving to the next one; it is redrawn at every login too (with the package installed). When the desktop shows another wallpaper, nothing is redrawn.
Untick it to stop.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Help&lt;/b&gt;: this page.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Feedback&lt;/b&gt;: opens the project&apos;s page for problems; when the program has none, it tells you how to report one and what to write.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Quit&lt;/b&gt;: ends at once. The notes are stored already; the window&apos;s place, size and page are not remembered.&lt;/li&gt;
&lt;/ul&gt;

&lt;h3&gt;The buttons at the top right&lt;/h3&gt;
&lt;ul&gt;
&lt;li&gt;&lt;b&gt;Minimise&lt;/b&gt;: the window goes to the taskbar.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Maximise&lt;/b&gt;: the window fills the screen (leaving room for the taskbar); again, and it is 906×540 in the middle of the screen.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Close&lt;/b&gt;: stores this week, the window&apos;s place and size, the page and the month, then ends. The next start comes back here.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;Drag the window by any empty spot; drag its edges to resize it.&lt;/p&gt;

&lt;h3&gt;Keyboard&lt;/h3&gt;
&lt;p&gt;Everything works without the mouse. Tab goes through the day boxes from Monday to Saturday/Sunday, then A–E, the month, Options, Apply, the small calendar, Add background and the buttons at the top right;
Shift+Tab goes back. Ctrl+Tab types a tab in a day box. Space or Enter presses a button; in menus use the arrow keys and Enter.&lt;/p&gt;
%3

&lt;h3&gt;Where the data is&lt;/h3&gt;
&lt;p&gt;All in the program folder: &lt;b&gt;%2&lt;/b&gt;&lt;/p&gt;
&lt;ul&gt;
&lt;li&gt;Data/UserData.db: all the notes and their versions (while the program runs, with -wal and -shm files beside it)&lt;/li&gt;
&lt;li&gt;Data/backups/: a daily copy of the notes database (UserData-year-month-day.db), the last 7 days and one a week for the 4 weeks before&lt;/li&gt;
&lt;li&gt;Data/FormSize.ini, content.ini, configSetBg.ini: the window&apos;s place, the memo, whether Apply asks first&lt;/li&gt;
&lt;li&gt;Data/BGPicList.ini: the background list&lt;/li&gt;
&lt;li&gt;Data/AutoWallpaper.ini: whether the wallpaper is updated automatically, and the background and wallpaper of the last Apply&lt;/li&gt;
&lt;li&gt;Data/loginstr.db: the login password (a hash)&lt;/li&gt;
&lt;li&gt;source/DeskTopBG/: the background pictures and the wallpaper made, Mix.bmp&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;Backups: the first start or save of each day copies the notes database into Data/backups and checks the copy. For a backup of your own, quit the program, then copy the whole Data folder
(and the pictures you added to source/DeskTopBG). To restore, put them back.&lt;/p&gt;
&lt;p&gt;To go back to a day&apos;s automatic copy, quit the program and run &lt;b&gt;tavi-cli backups&lt;/b&gt; in a terminal to list the copies, then &lt;b&gt;tavi-cli restore-backup year-month-day&lt;/b&gt;.
It first keeps the current database as Data/backups/UserData-before-restore-….db, then puts the copy back. Do not copy a copy over Data/UserData.db by hand:
a -wal file left after the program ended abnormally would damage it.&lt;/p&gt;
&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>同步失败</source>
        <translation>Sync failed</translation>
    </message>
    <message>
        <source>找不到密码，请在“选项 → 同步…”中重新输入</source>
        <translation>The password was not found; please enter it again in Options → Sync…</translation>
    </message>
    <message>
        <source>同步成功，%1 天有冲突（另一方保存在“历史版本”中）</source>
        <translation>Synced, %1 day(s) in conflict (the other side is kept in History)</translation>
    </message>
    <message>
        <source>同步成功</source>
        <translation>Synced</translation>
    </message>
    <message>
        <source>还没有设置同步</source>
        <translation>Sync is not set up yet</translation>
    </message>
    <message>
        <source>同步已关闭。</source>
        <translation>Sync is off. </translation>
    </message>
    <message>
        <source>上次同步 %1：%2</source>
        <translation>Last sync %1: %2</translation>
    </message>
    <message>
        <source>还没有同步过</source>
        <translation>Not synced yet</translation>
    </message>
    <message>
        <source>
密码保存在桌面的钥匙环中</source>
        <translation>
The password is kept in the desktop&apos;s keyring</translation>
    </message>
    <message>
        <source>
没有运行中的钥匙环，密码保存在 %1（只有你能读取）</source>
        <translation>
No keyring is running: the password is kept in %1 (only you can read it)</translation>
    </message>
    <message>
        <source>服务器地址应以 https:// 或 http:// 开头，例如 https://cloud.example.org/remote.php/dav</source>
        <translation>The server address should begin with https:// or http://, for example https://cloud.example.org/remote.php/dav</translation>
    </message>
    <message>
        <source>同步</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>服务器地址：</source>
        <translation>Server address:</translation>
    </message>
    <message>
        <source>服务器地址</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>用户名：</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>不改就留空</source>
        <translation>Leave empty to keep it</translation>
    </message>
    <message>
        <source>开启同步</source>
        <translation>Sync on</translation>
    </message>
    <message>
        <source>保  存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>立即同步</source>
        <translation>Sync now</translation>
    </message>
    <message>
        <source>删除账户</source>
        <translation>Remove account</translation>
    </message>
    <message>
        <source>删除同步账户？本机的笔记会保留，服务器上的条目不变。</source>
        <translation>Remove the sync account? The notes on this computer stay, and the entries on the server are left as they are.</translation>
    </message>
    <message>
        <source>服务器拒绝了用户名或密码（401）</source>
        <translation>The server refused the user name or password (401)</translation>
    </message>
    <message>
        <source>服务器不允许%1（403），请检查账户的权限</source>
        <translation>The server did not allow %1 (403); please check the account&apos;s permissions</translation>
    </message>
    <message>
        <source>服务器上没有这个地址（404），请检查服务器地址</source>
        <translation>The server has nothing at this address (404); please check the server address</translation>
    </message>
    <message>
        <source>服务器出错（%1），请稍后再试或请服务器管理员查看</source>
        <translation>The server failed (%1); please try again later or ask the server&apos;s administrator to look</translation>
    </message>
    <message>
        <source>服务器未能%1（HTTP %2）</source>
        <translation>The server failed at %1 (HTTP %2)</translation>
    </message>
    <message>
        <source>同步已中止</source>
        <translation>Sync stopped</translation>
    </message>
    <message>
        <source>服务器的证书未通过系统的检查：%1</source>
        <translation>The server&apos;s certificate did not pass the system&apos;s checks: %1</translation>
    </message>
    <message>
        <source>无法连接服务器 %1：%2</source>
        <translation>Cannot connect to the server %1: %2</translation>
    </message>
    <message>
        <source>找到日历</source>
        <translation>finding the calendar</translation>
    </message>
    <message>
        <source>服务器地址下找不到 CalDAV 日历服务</source>
        <translation>No CalDAV calendar service was found at the server address</translation>
    </message>
    <message>
        <source>服务器没有说明这个账户的日历在哪里</source>
        <translation>The server did not say where this account&apos;s calendars are</translation>
    </message>
    <message>
        <source>列出日历</source>
        <translation>listing the calendars</translation>
    </message>
    <message>
        <source>新建日历“%1”</source>
        <translation>creating the calendar &quot;%1&quot;</translation>
    </message>
    <message>
        <source>列出日历条目</source>
        <translation>listing the calendar entries</translation>
    </message>
    <message>
        <source>报告变化</source>
        <translation>reporting the changes</translation>
    </message>
    <message>
        <source>读取日历条目</source>
        <translation>reading the calendar entries</translation>
    </message>
    <message>
        <source>服务器的回答过大（%1 字节）</source>
        <translation>The server&apos;s answer is too large (%1 bytes)</translation>
    </message>
    <message>
        <source>服务器的回答嵌套过深</source>
        <translation>The server&apos;s answer is nested too deeply</translation>
    </message>
    <message>
        <source>服务器的回答不是 WebDAV multistatus</source>
        <translation>The server&apos;s answer is not a WebDAV multistatus</translation>
    </message>
    <message>
        <source>服务器的回答条目过多</source>
        <translation>The server&apos;s answer has too many entries</translation>
    </message>
    <message>
        <source>服务器的同步标记过长</source>
        <translation>The server&apos;s sync token is too long</translation>
    </message>
    <message>
        <source>服务器的回答中地址过长</source>
        <translation>An address in the server&apos;s answer is too long</translation>
    </message>
    <message>
        <source>服务器的回答中状态过长</source>
        <translation>A status in the server&apos;s answer is too long</translation>
    </message>
    <message>
        <source>服务器的回答中 ETag 过长</source>
        <translation>An ETag in the server&apos;s answer is too long</translation>
    </message>
    <message>
        <source>服务器的回答中名称过长</source>
        <translation>A name in the server&apos;s answer is too long</translation>
    </message>
    <message>
        <source>服务器的回答中条目过大</source>
        <translation>An entry in the server&apos;s answer is too large</translation>
    </message>
    <message>
        <source>服务器的回答不是完好的 XML（%1）</source>
        <translation>The server&apos;s answer is not well-formed XML (%1)</translation>
    </message>
    <message>
        <source>保存日历条目</source>
        <translation>saving the calendar entries</translation>
    </message>
    <message>
        <source>  [同步冲突]</source>
        <translation>  [sync conflict]</translation>
    </message>
    <message>
        <source>  [同步前]</source>
        <translation>  [before sync]</translation>
    </message>
    <message>
        <source>正在同步：已上传 %1 / %2 天</source>
        <translation>Syncing: %1 of %2 days sent</translation>
    </message>
</context>
</TS>
