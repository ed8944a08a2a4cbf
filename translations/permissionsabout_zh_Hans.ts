<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>General settings</source>
            <translation>常规设置</translation>
        </message>
        <message>
            <source>Global shortcuts</source>
            <translation>全局快捷键</translation>
        </message>
        <message>
            <source>Global gestures</source>
            <translation>全局手势</translation>
        </message>
        <message>
            <source>API keys</source>
            <translation>API 密钥</translation>
        </message>
        <message>
            <source>Translation history</source>
            <translation>翻译历史</translation>
        </message>
        <message>
            <source>Translation cache</source>
            <translation>翻译缓存</translation>
        </message>
        <message>
            <source>Quit the community edition of Veltora before importing history, clipboard items, or cache.</source>
            <translation>导入历史、剪贴板条目或缓存前，请先退出 Veltora 社区版。</translation>
        </message>
        <message>
            <source>The system keyring did not store the imported API key: %1$@</source>
            <translation>系统密钥环未能保存导入的 API 密钥：%1$@</translation>
        </message>
        <message>
            <source>Import from community Veltora</source>
            <translation>从社区版 Veltora 导入</translation>
        </message>
        <message>
            <source>Community Veltora data was found. Copy selected data to Veltora Pro? The community edition stays unchanged.</source>
            <translation>发现了社区版 Veltora 的数据。要将所选数据复制到 Veltora Pro 吗？社区版不会被更改。</translation>
        </message>
        <message>
            <source>Global shortcuts and gestures can conflict when both editions are running.</source>
            <translation>两个版本同时运行时，全局快捷键和手势可能会冲突。</translation>
        </message>
        <message>
            <source>Quit community Veltora before importing files. Settings can be imported while it runs.</source>
            <translation>导入文件前请先退出社区版 Veltora。设置可在其运行时导入。</translation>
        </message>
        <message>
            <source>Do not import</source>
            <translation>不导入</translation>
        </message>
        <message>
            <source>Maybe later</source>
            <translation>以后再说</translation>
        </message>
        <message>
            <source>Choose what to import…</source>
            <translation>选择要导入的内容…</translation>
        </message>
        <message>
            <source>Import selected</source>
            <translation>导入所选</translation>
        </message>
        <message>
            <source>Run self-test</source>
            <translation>运行自检</translation>
        </message>
        <message>
            <source>Running…</source>
            <translation>运行中…</translation>
        </message>
        <message>
            <source>System permissions</source>
            <translation>系统权限</translation>
        </message>
        <message>
            <source>Used to read text in any App window (universal crawl path).</source>
            <translation>用于读取任意应用窗口中的文本（通用抓取路径）。</translation>
        </message>
        <message>
            <source>Used for OCR back-up: recognize text locally after intercepting the current window.</source>
            <translation>用于 OCR 兜底：截取当前窗口后在本地识别文本。</translation>
        </message>
        <message>
            <source>The current running location is not the installed location (%1$@), and the desktop may not keep the permissions granted to it. Please install Veltora Pro and open the installed copy.</source>
            <translation>当前运行位置不是安装位置（%1$@），桌面可能不会保留授予它的权限。请安装 Veltora Pro 并打开安装后的副本。</translation>
        </message>
        <message>
            <source>Open application folder</source>
            <translation>打开应用程序文件夹</translation>
        </message>
        <message>
            <source>Resetting...</source>
            <translation>正在重置...</translation>
        </message>
        <message>
            <source>Text in other applications can only be read while the desktop's accessibility switch is on. Click "Turn on accessibility" to turn it on; applications that were already open, Veltora Pro among them, read their text only after they restart: then click "Restart the app for permissions to take effect".</source>
            <translation>只有在桌面的辅助功能开关打开时，才能读取其他应用中的文本。点击“开启辅助功能”将其打开；已经打开的应用（包括 Veltora Pro）需要重新启动后才能读取其文本：然后点击“重启应用以使权限生效”。</translation>
        </message>
        <message>
            <source>Turn on accessibility</source>
            <translation>开启辅助功能</translation>
        </message>
        <message>
            <source>If other applications cannot be read after an update, click here to turn the desktop's accessibility on again.</source>
            <translation>如果更新后无法读取其他应用，请点击此处重新开启桌面的辅助功能。</translation>
        </message>
        <message>
            <source>Authorized</source>
            <translation>已授权</translation>
        </message>
        <message>
            <source>Turning on the desktop's accessibility...</source>
            <translation>正在开启桌面的辅助功能...</translation>
        </message>
        <message>
            <source>Browser scripting permissions</source>
            <translation>浏览器脚本权限</translation>
        </message>
        <message>
            <source>Open the browser's window that runs page scripts, open a regular webpage in it, then check here.</source>
            <translation>打开浏览器中可运行页面脚本的窗口，在其中打开一个普通网页，然后在此处检查。</translation>
        </message>
        <message>
            <source>About</source>
            <translation>关于</translation>
        </message>
        <message>
            <source>Import from community Veltora…</source>
            <translation>从社区版 Veltora 导入…</translation>
        </message>
        <message>
            <source>Operating position</source>
            <translation>运行位置</translation>
        </message>
        <message>
            <source>API keys and session tokens are stored in the system keyring (Secret Service); content is sent only to Veltora Cloud or the custom model endpoint you configure.</source>
            <translation>API 密钥和会话令牌保存在系统密钥环（Secret Service）中；内容只会发送到 Veltora Cloud 或你配置的自定义模型端点。</translation>
        </message>
        <message>
            <source>Community Veltora is running. Global shortcuts and gestures may conflict; keep them enabled in only one edition.</source>
            <translation>社区版 Veltora 正在运行。全局快捷键和手势可能会冲突；请只在一个版本中启用它们。</translation>
        </message>
        <message>
            <source>Not needed here: Veltora Pro runs page scripts only in the browser window it opens itself, which asks for no permission.</source>
            <translation>此处无需此权限：Veltora Pro 只在它自己打开的浏览器窗口中运行页面脚本，不需要任何权限。</translation>
        </message>
        <message>
            <source>No permission is needed for it on X11.</source>
            <translation>在 X11 上无需任何权限。</translation>
        </message>
        <message>
            <source>Self-test</source>
            <translation>自检</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>版本</translation>
        </message>
        <message>
            <source>Build</source>
            <translation>构建版本</translation>
        </message>
    </context>
</TS>
