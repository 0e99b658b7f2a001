<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>assign</name>
    <message>
        <source>%1按键，设定为: %2</source>
        <translation>%1 key, set to: %2</translation>
    </message>
    <message>
        <source>单键(%1)</source>
        <translation>Single key (%1)</translation>
    </message>
    <message>
        <source>宏(%1)</source>
        <translation>Macro (%1)</translation>
    </message>
    <message>
        <source>多媒体(%1)</source>
        <translation>Multimedia (%1)</translation>
    </message>
    <message>
        <source>功能键(%1)</source>
        <translation>Function key (%1)</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>运行程序</source>
        <translation>Run program</translation>
    </message>
    <message>
        <source>停止宏</source>
        <translation>Stop macro</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom In</translation>
    </message>
</context>
<context>
    <name>device</name>
    <message>
        <source>读取默认键盘布局失败</source>
        <translation>Could not read the keyboard&apos;s default layout</translation>
    </message>
</context>
<context>
    <name>history</name>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>撤销: %1</source>
        <translation>Undo: %1</translation>
    </message>
    <message>
        <source>重做: %1</source>
        <translation>Redo: %1</translation>
    </message>
    <message>
        <source>分配 %1 → %2</source>
        <translation>Assign %1 → %2</translation>
    </message>
    <message>
        <source>恢复默认设置</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>导入 %1</source>
        <translation>Import %1</translation>
    </message>
    <message>
        <source>全部还原</source>
        <translation>Revert all</translation>
    </message>
    <message>
        <source>添加宏 %1</source>
        <translation>Add macro %1</translation>
    </message>
    <message>
        <source>重命名宏 %1 → %2</source>
        <translation>Rename macro %1 → %2</translation>
    </message>
    <message>
        <source>删除宏 %1</source>
        <translation>Delete macro %1</translation>
    </message>
    <message>
        <source>循环次数 %1 → %2</source>
        <translation>Loop count %1 → %2</translation>
    </message>
    <message>
        <source>编辑动作 %1</source>
        <translation>Edit action %1</translation>
    </message>
    <message>
        <source>移动动作 %1</source>
        <translation>Move action %1</translation>
    </message>
    <message>
        <source>删除动作 %1</source>
        <translation>Delete action %1</translation>
    </message>
    <message>
        <source>清空动作 %1</source>
        <translation>Clear actions %1</translation>
    </message>
    <message>
        <source>录制 %1</source>
        <translation>Record %1</translation>
    </message>
    <message>
        <source>已更改: %1 → %2</source>
        <translation>Changed: %1 → %2</translation>
    </message>
    <message>
        <source>%1: %2 → %3</source>
        <translation>%1: %2 → %3</translation>
    </message>
    <message>
        <source>情景模式 %1 · %2: %3 → %4</source>
        <translation>Profile %1 · %2: %3 → %4</translation>
    </message>
    <message>
        <source>新宏 %1</source>
        <translation>New macro %1</translation>
    </message>
    <message>
        <source>已更改的宏 %1</source>
        <translation>Changed macro %1</translation>
    </message>
    <message>
        <source>已删除的宏 %1</source>
        <translation>Deleted macro %1</translation>
    </message>
</context>
<context>
    <name>keys</name>
    <message>
        <source>未知按键: %1</source>
        <translation>Unknown key: %1</translation>
    </message>
    <message>
        <source>退格</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>右边 Shift</source>
        <translation>Right Shift</translation>
    </message>
    <message>
        <source>空格</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>上一曲</source>
        <translation>Previous Track</translation>
    </message>
    <message>
        <source>下一曲</source>
        <translation>Next Track</translation>
    </message>
    <message>
        <source>右边 Ctrl</source>
        <translation>Right Ctrl</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>计算器</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <source>播放/暂停</source>
        <translation>Play/Pause</translation>
    </message>
    <message>
        <source>停止播放</source>
        <translation>Stop Playback</translation>
    </message>
    <message>
        <source>音量减</source>
        <translation>Volume Down</translation>
    </message>
    <message>
        <source>音量加</source>
        <translation>Volume Up</translation>
    </message>
    <message>
        <source>主页</source>
        <translation>Home Page</translation>
    </message>
    <message>
        <source>右边 Alt</source>
        <translation>Right Alt</translation>
    </message>
    <message>
        <source>右边 Win</source>
        <translation>Right Win</translation>
    </message>
    <message>
        <source>电源</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>睡眠</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>唤醒</source>
        <translation>Wake Up</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>收藏夹</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>前进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>我的电脑</source>
        <translation>My Computer</translation>
    </message>
    <message>
        <source>邮件</source>
        <translation>Mail</translation>
    </message>
    <message>
        <source>媒体播放器</source>
        <translation>Media Player</translation>
    </message>
    <message>
        <source>左摆</source>
        <translation>Tilt Left</translation>
    </message>
    <message>
        <source>右摆</source>
        <translation>Tilt Right</translation>
    </message>
    <message>
        <source>鼠标双击</source>
        <translation>Mouse Double Click</translation>
    </message>
    <message>
        <source>鼠标左键</source>
        <translation>Left Mouse Button</translation>
    </message>
    <message>
        <source>鼠标右键</source>
        <translation>Right Mouse Button</translation>
    </message>
    <message>
        <source>鼠标中键</source>
        <translation>Middle Mouse Button</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>启动Word</source>
        <translation>Start Word</translation>
    </message>
    <message>
        <source>启动Excel</source>
        <translation>Start Excel</translation>
    </message>
    <message>
        <source>启动PowerPoint</source>
        <translation>Start PowerPoint</translation>
    </message>
    <message>
        <source>启动日历</source>
        <translation>Start Calendar</translation>
    </message>
</context>
<context>
    <name>macro</name>
    <message>
        <source>最大宏个数为: 100  </source>
        <translation>A keyboard holds at most 100 macros.</translation>
    </message>
    <message>
        <source>最大延迟时间为: 40000(毫秒)  </source>
        <translation>The longest delay is 40000 ms.</translation>
    </message>
    <message>
        <source>检测到某些按键设定指向这个宏,  
  确实需要删除此宏?  </source>
        <translation>Some keys are set to play this macro.
Delete it all the same?</translation>
    </message>
    <message>
        <source>确实需要清空宏动作?  </source>
        <translation>Delete all of this macro&apos;s actions?</translation>
    </message>
    <message>
        <source>宏空间大小超出了硬件空间大小。<byte value="xd"/>
请减少宏个数或宏的动作个数，然后再下载。</source>
        <translation>The macros need more memory than the keyboard has.<byte value="xd"/>
Remove some macros or actions, then download again.</translation>
    </message>
    <message>
        <source>硬件空间紧张，取消了宏名的存储。</source>
        <translation>The keyboard&apos;s memory is nearly full, so the macro names were not stored on it.</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>动作</source>
        <translation>↓ ↑</translation>
    </message>
    <message>
        <source>延时(毫秒)</source>
        <translation>Delay (ms)</translation>
    </message>
    <message>
        <source>宏%1</source>
        <translation>Macro %1</translation>
    </message>
</context>
<context>
    <name>profile</name>
    <message>
        <source>文件格式错误，恢复为默认值: 
  %1</source>
        <translation>The file&apos;s format is wrong; defaults restored:
  %1</translation>
    </message>
    <message>
        <source>文件格式错误，导入失败! </source>
        <translation>The file&apos;s format is wrong; nothing was imported.</translation>
    </message>
    <message>
        <source>当快速切换情景模式时，您首先必须关闭编辑对话框.</source>
        <translation>Close the key settings dialog before switching profiles.</translation>
    </message>
    <message>
        <source>是否保存这个情景模式所做的设定? </source>
        <translation>Save the changes made to this profile?</translation>
    </message>
    <message>
        <source>&lt;默认情景模式&gt;</source>
        <translation>&lt;Default profile&gt;</translation>
    </message>
    <message>
        <source>当前情景模式: %1</source>
        <translation>Current profile: %1</translation>
    </message>
    <message>
        <source>新情景模式</source>
        <translation>New profile</translation>
    </message>
    <message>
        <source>键盘没有切换到第 %1 行的情景模式，键盘上的设定没有改变。</source>
        <translation>The keyboard did not switch to the profile in row %1; its settings are unchanged.</translation>
    </message>
    <message>
        <source>键盘只有三个情景模式。</source>
        <translation>The keyboard has only three profiles.</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>文件格式错误</source>
        <translation>Wrong file format</translation>
    </message>
    <message>
        <source>无法读取文件</source>
        <translation>Cannot read the file</translation>
    </message>
    <message>
        <source>无法保存文件: %1</source>
        <translation>Cannot save the file: %1</translation>
    </message>
</context>
<context>
    <name>session</name>
    <message>
        <source>键盘没有文件中的灯光效果，导入失败! 效果 %1</source>
        <translation>The keyboard has no such lighting effect as the file&apos;s; nothing was imported. Effect %1</translation>
    </message>
</context>
<context>
    <name>tavrik::AboutDialog</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>游戏键盘驱动 V%1</source>
        <translation>Gaming keyboard driver V%1</translation>
    </message>
</context>
<context>
    <name>tavrik::AssignmentDialog</name>
    <message>
        <source>Mask</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>单键</source>
        <translation>Single key</translation>
    </message>
    <message>
        <source>宏</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>多媒体</source>
        <translation>Multimedia</translation>
    </message>
    <message>
        <source>功能键</source>
        <translation>Function key</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>恢复按键默认功能</source>
        <translation>Restore the key&apos;s default</translation>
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
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Osk</source>
        <translation>On-screen keyboard</translation>
    </message>
    <message>
        <source>打开屏幕键盘</source>
        <translation>On-screen keyboard</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>录制...</source>
        <translation>Record...</translation>
    </message>
    <message>
        <source>上移到顶</source>
        <translation>Move to top</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>下移到底</source>
        <translation>Move to bottom</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>没有找到屏幕键盘程序 onboard，请先安装 onboard 软件包。</source>
        <translation>The on-screen keyboard program onboard was not found. Please install the onboard package first.</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Key assignment</translation>
    </message>
    <message>
        <source>宏编辑</source>
        <translation>Macro editor</translation>
    </message>
</context>
<context>
    <name>tavrik::DesktopController</name>
    <message>
        <source>游戏键盘</source>
        <translation>Gaming keyboard</translation>
    </message>
</context>
<context>
    <name>tavrik::DownloadReport</name>
    <message>
        <source>开始设定</source>
        <translation>start of configuration</translation>
    </message>
    <message>
        <source>结束设定</source>
        <translation>end of configuration</translation>
    </message>
    <message>
        <source>读取键盘设定</source>
        <translation>read the keyboard&apos;s settings</translation>
    </message>
    <message>
        <source>写入键盘设定</source>
        <translation>write the keyboard&apos;s settings</translation>
    </message>
    <message>
        <source>读取灯光设定 (字节 %1..%2)</source>
        <translation>read the lighting (bytes %1..%2)</translation>
    </message>
    <message>
        <source>写入灯光设定 (字节 %1..%2)</source>
        <translation>write the lighting (bytes %1..%2)</translation>
    </message>
    <message>
        <source>读取硬件情景模式 %1 的按键映射 (字节 %2..%3)</source>
        <translation>read the key map of hardware profile %1 (bytes %2..%3)</translation>
    </message>
    <message>
        <source>写入硬件情景模式 %1 的按键映射 (字节 %2..%3)</source>
        <translation>write the key map of hardware profile %1 (bytes %2..%3)</translation>
    </message>
    <message>
        <source>读取宏存储区 (字节 %1..%2)</source>
        <translation>read the macro memory (bytes %1..%2)</translation>
    </message>
    <message>
        <source>写入宏存储区 (字节 %1..%2)</source>
        <translation>write the macro memory (bytes %1..%2)</translation>
    </message>
    <message>
        <source>读取默认按键布局 (字节 %1..%2)</source>
        <translation>read the default key layout (bytes %1..%2)</translation>
    </message>
    <message>
        <source>读取按键颜色 (字节 %1..%2)</source>
        <translation>read the key colours (bytes %1..%2)</translation>
    </message>
    <message>
        <source>写入按键颜色 (字节 %1..%2)</source>
        <translation>write the key colours (bytes %1..%2)</translation>
    </message>
    <message>
        <source>命令 %1</source>
        <translation>command %1</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>done</translation>
    </message>
    <message>
        <source>未检测到设备</source>
        <translation>no keyboard found</translation>
    </message>
    <message>
        <source>无法发送到设备</source>
        <translation>could not send to the keyboard</translation>
    </message>
    <message>
        <source>键盘无应答</source>
        <translation>the keyboard did not answer</translation>
    </message>
    <message>
        <source>键盘拒绝 (状态 0xFF)</source>
        <translation>refused by the keyboard (status 0xFF)</translation>
    </message>
    <message>
        <source>键盘拒绝 (状态 0xFE)</source>
        <translation>refused by the keyboard (status 0xFE)</translation>
    </message>
    <message>
        <source>参数超出范围</source>
        <translation>value out of range</translation>
    </message>
    <message>
        <source>写入后读回的数据不同</source>
        <translation>read back different from what was written</translation>
    </message>
    <message>
        <source>键盘正被其他程序使用</source>
        <translation>the keyboard is in use by another program</translation>
    </message>
    <message>
        <source>未知结果</source>
        <translation>unknown result</translation>
    </message>
    <message>
        <source>没有任何设定写入键盘，键盘上的设定保持原样。</source>
        <translation>Nothing was written; the keyboard keeps its settings.</translation>
    </message>
    <message>
        <source>所有数据都已送到键盘，但键盘保存的部分字节与写入的不同。请再按“应用”重新写入。</source>
        <translation>Everything was sent, but the keyboard stored some bytes differently. Press “Apply” to write them again.</translation>
    </message>
    <message>
        <source>键盘可能只收到了其中一部分（已发送 %1 帧），现在的设定不完整，在写入完成之前键盘不会播放任何宏。您的设定已保存，请检查键盘的连接后再按“应用”写入全部设定。</source>
        <translation>The keyboard may have received only part of it (%1 frames sent): its settings are incomplete, and it plays no macros until a write is finished. Your settings are saved; check the keyboard&apos;s connection, then press “Apply” to write them all.</translation>
    </message>
    <message>
        <source>键盘可能只收到了其中一部分（已发送 %1 帧），现在的设定不完整。您的设定已保存，请检查键盘的连接后再按“应用”写入全部设定。</source>
        <translation>The keyboard may have received only part of it (%1 frames sent): its settings are incomplete. Your settings are saved; check the keyboard&apos;s connection, then press “Apply” to write them all.</translation>
    </message>
    <message>
        <source>写入键盘失败，以下部分没有完成: </source>
        <translation>Writing to the keyboard failed; these parts were not done: </translation>
    </message>
    <message>
        <source>写入键盘失败。</source>
        <translation>Writing to the keyboard failed.</translation>
    </message>
</context>
<context>
    <name>tavrik::KeyboardEditor</name>
    <message>
        <source>上次写入键盘没有完成，键盘上的设定可能不完整。是否现在把保存的设定重新写入键盘？</source>
        <translation>The last write to the keyboard did not finish, so its settings may be incomplete. Write the saved settings to the keyboard again now?</translation>
    </message>
    <message>
        <source>另一个程序修改了键盘上的设定。是否保留您尚未应用的更改？
选择“是”，这些更改会保留在键盘现在的设定之上；选择“否”，将放弃这些更改。</source>
        <translation>Another program changed the keyboard&apos;s settings. Keep the changes you have not applied yet?
Choose “Yes” to keep them on top of the keyboard&apos;s new settings; choose “No” to drop them.</translation>
    </message>
    <message>
        <source>另一个程序修改了键盘上的设定，您尚未应用的更改无法与之合并（宏的总数超过 100 个）。没有写入任何设定；请删除一些宏后再应用，或切换配置以放弃这些更改。</source>
        <translation>Another program changed the keyboard&apos;s settings, and your changes not yet applied cannot be merged with them (more than 100 macros in all). Nothing was written. Delete some macros and apply again, or switch profiles to drop these changes.</translation>
    </message>
    <message>
        <source>键盘正被其他程序使用，没有写入任何设定。请稍后再试。</source>
        <translation>The keyboard is in use by another program; nothing was written. Please try again later.</translation>
    </message>
    <message>
        <source>键盘正被其他程序使用（%1），没有写入任何设定。请稍后再试。</source>
        <translation>The keyboard is in use by another program (%1); nothing was written. Please try again later.</translation>
    </message>
    <message>
        <source>写入键盘失败，未检测到设备，灯光设定没有写入。</source>
        <translation>Writing to the keyboard failed: no keyboard found, so the lighting was not written.</translation>
    </message>
    <message>
        <source>写入键盘失败，灯光设定没有写入。</source>
        <translation>Writing to the keyboard failed, so the lighting was not written.</translation>
    </message>
    <message>
        <source>无法保存文件: %1</source>
        <translation>Cannot save the file: %1</translation>
    </message>
</context>
<context>
    <name>tavrik::LightingPanel</name>
    <message>
        <source>触发</source>
        <translation>Trigger</translation>
    </message>
    <message>
        <source>连续</source>
        <translation>Continuous</translation>
    </message>
    <message>
        <source>单键触发</source>
        <translation>One key</translation>
    </message>
    <message>
        <source>宫格触发</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>按下常亮</source>
        <translation>Stay lit</translation>
    </message>
    <message>
        <source>按下闪速</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>全键呼吸</source>
        <translation>All keys</translation>
    </message>
    <message>
        <source>交替呼吸</source>
        <translation>Alternate</translation>
    </message>
    <message>
        <source>灯光</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>灯光效果</source>
        <translation>Lighting effect</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Flow</translation>
    </message>
    <message>
        <source>向左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>向右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>点亮按键</source>
        <translation>Light keys</translation>
    </message>
    <message>
        <source>熄灭按键</source>
        <translation>Darken keys</translation>
    </message>
    <message>
        <source>全亮</source>
        <translation>All lit</translation>
    </message>
    <message>
        <source>全灭</source>
        <translation>All dark</translation>
    </message>
</context>
<context>
    <name>tavrik::MacroActionList</name>
    <message>
        <source>宏动作</source>
        <translation>Macro actions</translation>
    </message>
</context>
<context>
    <name>tavrik::MacroTab</name>
    <message>
        <source>宏</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>循环次数</source>
        <translation>Loops</translation>
    </message>
    <message>
        <source>记录按键延迟</source>
        <translation>Record delays</translation>
    </message>
    <message>
        <source>停止录制</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>录制...</source>
        <translation>Record...</translation>
    </message>
</context>
<context>
    <name>tavrik::MainWindow</name>
    <message>
        <source>VOLTRI</source>
        <translation>VOLTRI</translation>
    </message>
    <message>
        <source>&lt;默认情景模式&gt;</source>
        <translation>&lt;Default profile&gt;</translation>
    </message>
    <message>
        <source>宏编辑...</source>
        <translation>Macro editor...</translation>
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
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Button Menu</source>
        <translation>Button Menu</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Caps</source>
        <translation>Caps Lock</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>Num Lock</translation>
    </message>
    <message>
        <source>Scroll</source>
        <translation>Scroll Lock</translation>
    </message>
    <message>
        <source>AB</source>
        <translation>G-key bank</translation>
    </message>
    <message>
        <source>Flip0</source>
        <translation>Flip lamp</translation>
    </message>
    <message>
        <source>Flip1</source>
        <translation>Flip left</translation>
    </message>
    <message>
        <source>Flip2</source>
        <translation>Flip right</translation>
    </message>
    <message>
        <source>Profile1</source>
        <translation>Profile 1</translation>
    </message>
    <message>
        <source>Profile2</source>
        <translation>Profile 2</translation>
    </message>
    <message>
        <source>Profile3</source>
        <translation>Profile 3</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>report1</source>
        <translation>Report rate 1000 Hz</translation>
    </message>
    <message>
        <source>report2</source>
        <translation>Report rate 500 Hz</translation>
    </message>
    <message>
        <source>report3</source>
        <translation>Report rate 250 Hz</translation>
    </message>
    <message>
        <source>report4</source>
        <translation>Report rate 125 Hz</translation>
    </message>
    <message>
        <source>Fn</source>
        <translation>Fn</translation>
    </message>
    <message>
        <source>G1</source>
        <translation>G1</translation>
    </message>
    <message>
        <source>G2</source>
        <translation>G2</translation>
    </message>
    <message>
        <source>G3</source>
        <translation>G3</translation>
    </message>
    <message>
        <source>G4</source>
        <translation>G4</translation>
    </message>
    <message>
        <source>G5</source>
        <translation>G5</translation>
    </message>
    <message>
        <source>G6</source>
        <translation>G6</translation>
    </message>
    <message>
        <source>G7</source>
        <translation>G7</translation>
    </message>
    <message>
        <source>G8</source>
        <translation>G8</translation>
    </message>
    <message>
        <source>G9</source>
        <translation>G9</translation>
    </message>
    <message>
        <source>游戏键盘设定</source>
        <translation>Gaming keyboard settings</translation>
    </message>
    <message>
        <source>是否要恢复默认设置？</source>
        <translation>Restore the default settings?</translation>
    </message>
    <message>
        <source>没有可以打开网页的程序，无法打开：
%1</source>
        <translation>No program to open web pages was found, so this cannot be opened:
%1</translation>
    </message>
    <message>
        <source>未检测到设备，无法显示按键设置! </source>
        <translation>No keyboard found, so the key settings cannot be shown.</translation>
    </message>
    <message>
        <source>键盘已连接，但当前用户无权打开它，无法显示按键设置。

软件包安装的规则 %1 允许在本机座席上的用户打开键盘。请安装软件包（或把该规则复制到那里），运行下面的命令，再重新插入键盘：

%2</source>
        <translation>A keyboard is connected, but this user may not open it, so the key settings cannot be shown.

The rule %1, installed by the package, lets the user at this seat open the keyboard. Install the package (or copy the rule there), run the commands below, then plug the keyboard in again:

%2</translation>
    </message>
    <message>
        <source>当前情景模式: &lt;默认情景模式&gt;</source>
        <translation>Current profile: &lt;Default profile&gt;</translation>
    </message>
    <message>
        <source>DRIVER VERSION</source>
        <translation>DRIVER VERSION</translation>
    </message>
</context>
<context>
    <name>tavrik::MainWindowActions</name>
    <message>
        <source>打开(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>停止正在播放的宏(&amp;S)</source>
        <translation>&amp;Stop the playing macro</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>退出(&amp;x)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>待应用的更改...</source>
        <translation>Changes waiting for Apply...</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>备份</source>
        <translation>Back up</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>tavrik::PendingChangesDialog</name>
    <message>
        <source>待应用的更改</source>
        <translation>Changes waiting for Apply</translation>
    </message>
    <message>
        <source>全部还原</source>
        <translation>Revert all</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>键盘上的设定与这里的设定相同。</source>
        <translation>The keyboard already holds these settings.</translation>
    </message>
    <message>
        <source>应用时将写入键盘的更改:</source>
        <translation>Apply will write these changes to the keyboard:</translation>
    </message>
</context>
<context>
    <name>tavrik::ProfileManagerDialog</name>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>载入</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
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
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>情景模式管理</source>
        <translation>Profile manager</translation>
    </message>
</context>
<context>
    <name>tavrik::ProfileManagerList</name>
    <message>
        <source>激活</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>路径</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>情景模式列表</source>
        <translation>Profiles</translation>
    </message>
</context>
<context>
    <name>tavrik::TrayIcon</name>
    <message>
        <source>键盘已连接</source>
        <translation>Keyboard connected</translation>
    </message>
    <message>
        <source>键盘正在播放宏</source>
        <translation>The keyboard is playing a macro</translation>
    </message>
    <message>
        <source>键盘已连接，但当前用户无权打开它</source>
        <translation>A keyboard is connected, but this user may not open it</translation>
    </message>
    <message>
        <source>未检测到键盘</source>
        <translation>No keyboard found</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
</TS>
