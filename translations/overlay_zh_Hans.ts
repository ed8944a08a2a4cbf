<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Screenshot frame selection is already in progress.</source>
            <translation>截图框选已在进行中。</translation>
        </message>
        <message>
            <source>Screenshot.jpg</source>
            <translation>截图.jpg</translation>
        </message>
        <message>
            <source>Bilingual coverage · Keep clicking and scrolling · Accessibility reading</source>
            <translation>双语覆盖 · 可照常点击和滚动 · 辅助功能读取</translation>
        </message>
        <message>
            <source>Full screen bilingual coverage</source>
            <translation>全屏双语覆盖</translation>
        </message>
        <message>
            <source>Global translation is turned off</source>
            <translation>全局翻译已关闭</translation>
        </message>
        <message>
            <source>This app requires OCR; it is automatically compatible after authorizing screen recording using Diroziriza Vazovozive.</source>
            <translation>此应用需要 OCR；为 Diroziriza Vazovozive 授权屏幕录制后将自动兼容。</translation>
        </message>
        <message>
            <source>There is no translatable text in the current screen.</source>
            <translation>当前画面中没有可翻译的文字。</translation>
        </message>
        <message>
            <source>Translating text at %1$@ · %2$@</source>
            <translation>正在翻译 %1$@ 中的文字 · %2$@</translation>
        </message>
        <message>
            <source>View the current target window and step instructions; switch back to the target application after starting the operation.</source>
            <translation>查看当前目标窗口和操作说明；开始操作后会切回目标应用。</translation>
        </message>
        <message>
            <source>Screenshot translation and wording</source>
            <translation>截图翻译与取字</translation>
        </message>
        <message>
            <source>Start box selection translation</source>
            <translation>开始框选翻译</translation>
        </message>
        <message>
            <source>Only text mention (pure OCR)</source>
            <translation>仅提取文字（纯 OCR）</translation>
        </message>
        <message>
            <source>Intelligent merging of paragraph breaks (essays/double columns/English hyphens are automatically merged)</source>
            <translation>智能合并段落换行（论文/双栏/英文连字符自动合并）</translation>
        </message>
        <message>
            <source>Apply bilingual coverage</source>
            <translation>双语覆盖</translation>
        </message>
        <message>
            <source>Read the text in the target application and overlay bilingual text in the original position. The overlay does not intercept the mouse, and you can still click and scroll normally.</source>
            <translation>读取目标应用中的文字，并在原位置叠加双语文字。覆盖层不拦截鼠标，仍可正常点击和滚动。</translation>
        </message>
        <message>
            <source>No app selected</source>
            <translation>未选择应用</translation>
        </message>
        <message>
            <source>Current target: %1$@</source>
            <translation>当前目标：%1$@</translation>
        </message>
        <message>
            <source>Stop bilingual coverage</source>
            <translation>停止双语覆盖</translation>
        </message>
        <message>
            <source>Enable bilingual coverage</source>
            <translation>开启双语覆盖</translation>
        </message>
        <message>
            <source>Drag and drop the frame to select the screen you want to join the conversation. Esc to cancel.</source>
            <translation>拖动框选要加入对话的屏幕区域，按 Esc 取消。</translation>
        </message>
        <message>
            <source>Unable to start translation</source>
            <translation>无法开始翻译</translation>
        </message>
        <message>
            <source>Unable to switch back to the original application. Please switch to the application that needs to be translated first, and then use the global shortcut keys.</source>
            <translation>无法切回原应用。请先切换到需要翻译的应用，再使用全局快捷键。</translation>
        </message>
        <message>
            <source>After switching to the target application, you can quickly call it through shortcut keys or the tray icon.</source>
            <translation>切换到目标应用后，可通过快捷键或托盘图标快速调用。</translation>
        </message>
        <message>
            <source>The stop entry always remains on this page and in the tray icon's popover.</source>
            <translation>停止入口始终保留在此页面和托盘图标的弹出面板中。</translation>
        </message>
    </context>
</TS>
