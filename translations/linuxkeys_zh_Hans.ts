<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>In-page bilingual translation needs a scriptable browser such as Chromium, Chrome, Edge, Brave, Vivaldi or Opera, with the page open in the browser window that Veltora Pro opens with its own profile. Choose "%3$@" to open the page there, or use %1$@ / %2$@ for other content.</source>
            <translation>网页内双语翻译需要可运行脚本的浏览器，例如 Chromium、Chrome、Edge、Brave、Vivaldi 或 Opera，并且网页需在 Veltora Pro 以其专用配置文件打开的浏览器窗口中打开。请选择“%3$@”在该窗口中打开网页，或使用 %1$@ / %2$@ 处理其他内容。</translation>
        </message>
        <message>
            <source>"%1$@" is being opened by LibreOffice. Please close the document and try again (otherwise the changes will be overwritten by it).</source>
            <translation>“%1$@”正在被 LibreOffice 打开。请关闭文档后重试（否则更改会被它覆盖）。</translation>
        </message>
        <message>
            <source>This PDF is password protected and the full text cannot be read at this time. Please remove password protection in LibreOffice before exporting the entire translation.</source>
            <translation>此 PDF 受密码保护，目前无法读取全文。请先在 LibreOffice 中移除密码保护，再导出整份译文。</translation>
        </message>
        <message>
            <source>Show in Files</source>
            <translation>在文件管理器中显示</translation>
        </message>
        <message>
            <source>Selection replacement and insertion are saved by the original application and can be undone using the original application's Ctrl+Z.</source>
            <translation>选区替换和插入由原应用保存，可在原应用中用 Ctrl+Z 撤销。</translation>
        </message>
        <message>
            <source>First open the document in an application such as LibreOffice.</source>
            <translation>请先在 LibreOffice 等应用中打开文档。</translation>
        </message>
        <message>
            <source>After opening the screen that needs to be recognized, press %1$@ to select the translation, or press %2$@ to extract only the text (you can press Tab to switch modes during box selection and press Esc to cancel).</source>
            <translation>打开需要识别的画面后，按 %1$@ 框选翻译，或按 %2$@ 仅提取文字（框选时可按 Tab 切换模式，按 Esc 取消）。</translation>
        </message>
        <message>
            <source>Unmark (%1$@)</source>
            <translation>撤销标注（%1$@）</translation>
        </message>
        <message>
            <source>Save as PNG (%1$@)</source>
            <translation>存储为 PNG（%1$@）</translation>
        </message>
        <message>
            <source>Copy image and finish (Enter / %1$@)</source>
            <translation>复制图片并完成（Enter / %1$@）</translation>
        </message>
        <message>
            <source>%1$@ · Double %2$@</source>
            <translation>%1$@ · 按两次 %2$@</translation>
        </message>
    </context>
</TS>
