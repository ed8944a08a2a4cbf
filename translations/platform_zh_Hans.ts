<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ is not running.</source>
            <translation>%1$@ 未在运行。</translation>
        </message>
        <message>
            <source>Browser scripting is disabled in %1$@. %2$@</source>
            <translation>%1$@ 中的浏览器脚本已停用。%2$@</translation>
        </message>
        <message>
            <source>No text was captured from %1$@, the page may be empty, rendered by canvas, or requires scrolling to load. You can try "OCR capture".</source>
            <translation>未能从 %1$@ 获取到文字，页面可能为空、由 canvas 绘制，或需要滚动才会加载。可以试试“OCR 识别”。</translation>
        </message>
        <message>
            <source>The foreground application window cannot be found.</source>
            <translation>找不到前台应用的窗口。</translation>
        </message>
        <message>
            <source>%1$@ There are currently no open windows.</source>
            <translation>%1$@ 当前没有打开的窗口。</translation>
        </message>
        <message>
            <source>Open a regular webpage in this browser, then check again.</source>
            <translation>请在此浏览器中打开一个普通网页，然后再检查一次。</translation>
        </message>
        <message>
            <source>Unable to compile script</source>
            <translation>无法编译脚本</translation>
        </message>
        <message>
            <source>The browser returned an unexpected result. Open a regular webpage and check again.</source>
            <translation>浏览器返回了意外的结果。请打开一个普通网页后再检查一次。</translation>
        </message>
        <message>
            <source>Accessibility</source>
            <translation>辅助功能</translation>
        </message>
        <message>
            <source>Screen recording</source>
            <translation>屏幕录制</translation>
        </message>
        <message>
            <source>Automation</source>
            <translation>自动化</translation>
        </message>
        <message>
            <source>Language and region</source>
            <translation>语言与地区</translation>
        </message>
        <message>
            <source>Keyboard and dictation</source>
            <translation>键盘与听写</translation>
        </message>
        <message>
            <source>Microphone</source>
            <translation>麦克风</translation>
        </message>
        <message>
            <source>Speech recognition</source>
            <translation>语音识别</translation>
        </message>
        <message>
            <source>Voice input</source>
            <translation>声音输入</translation>
        </message>
        <message>
            <source>Cannot reset permissions because the running app has no Bundle ID.</source>
            <translation>无法重置权限：当前运行的应用没有 Bundle ID。</translation>
        </message>
        <message>
            <source>Legacy permission records (%1$@/%2$@) have been reset. Please re-check the accessibility features and screen recording of Veltora Pro in the pop-up "System Settings", and then click "Restart app to make permissions effective".</source>
            <translation>已重置旧的权限记录（%1$@/%2$@）。请在弹出的“系统设置”中重新勾选 Veltora Pro 的辅助功能和屏幕录制，然后点击“重启应用使权限生效”。</translation>
        </message>
        <message>
            <source>An attempt was made to reset legacy permission records (%1$@/%2$@ items successful). If the switch in the system settings is still abnormal, please select Veltora Pro, click "-" in the lower left corner to delete the old entry, click "+" to re-add, and then restart the app.</source>
            <translation>已尝试重置旧的权限记录（成功 %1$@/%2$@ 项）。如果系统设置中的开关仍然异常，请选中 Veltora Pro，点击左下角的“-”删除旧条目，再点击“+”重新添加，然后重启应用。</translation>
        </message>
        <message>
            <source>Currently run directly from the temporary tarball directory, macOS does not save accessibility authorizations. Please exit Veltora Pro first, drag Veltora Pro.app to the "Applications" folder and then reopen it from "Applications".</source>
            <translation>当前直接从临时压缩包目录运行，macOS 不会保存辅助功能授权。请先退出 Veltora Pro，将 Veltora Pro.app 拖到“应用程序”文件夹，再从“应用程序”中重新打开。</translation>
        </message>
        <message>
            <source>The current running location is not in "Application" (%1$@), and the system may not match the accessibility permissions you checked in the system settings. Please move to "Applications" and restart; if you are already in "Applications" and turn on the switch, please click "One-click Repair Permissions" below and restart the App.</source>
            <translation>当前运行位置不在“应用程序”中（%1$@），系统可能无法匹配你在系统设置中勾选的辅助功能权限。请移动到“应用程序”后重启；如果已在“应用程序”中且已打开开关，请点击下方的“一键修复权限”并重启应用。</translation>
        </message>
        <message>
            <source>The current version of Veltora Pro has not been granted Accessibility permissions. If you see that the switch is turned on in the system settings, it is usually because the old authorization record has expired after the overwrite update or the app has not been restarted - click "One-click Repair Permissions" below to reset the old record and re-check it, then click "Restart app" to restore it.</source>
            <translation>当前版本的 Veltora Pro 尚未获得辅助功能权限。如果你在系统设置中看到开关已打开，通常是覆盖更新后旧的授权记录已失效，或应用尚未重启——请点击下方的“一键修复权限”重置旧记录并重新勾选，然后点击“重启 App”即可恢复。</translation>
        </message>
        <message>
            <source>Translating…</source>
            <translation>正在翻译…</translation>
        </message>
        <message>
            <source>Translate web page</source>
            <translation>翻译网页</translation>
        </message>
        <message>
            <source>Translate documents</source>
            <translation>翻译文档</translation>
        </message>
        <message>
            <source>Translate window</source>
            <translation>翻译窗口</translation>
        </message>
        <message>
            <source>Summary page</source>
            <translation>总结网页</translation>
        </message>
        <message>
            <source>Summary document</source>
            <translation>总结文档</translation>
        </message>
        <message>
            <source>Export translation</source>
            <translation>导出整篇译文</translation>
        </message>
        <message>
            <source>Summary window</source>
            <translation>总结窗口</translation>
        </message>
        <message>
            <source>Cut to the content that needs to be translated first</source>
            <translation>请先切换到需要翻译的内容</translation>
        </message>
    </context>
</TS>
