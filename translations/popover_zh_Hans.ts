<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Global bilingual coverage</source>
            <translation>全局双语覆盖</translation>
        </message>
        <message>
            <source>Overlay bilingualism in the current application</source>
            <translation>在当前应用中叠加双语</translation>
        </message>
        <message>
            <source>Word translation</source>
            <translation>划词翻译</translation>
        </message>
        <message>
            <source>Translate current web page</source>
            <translation>翻译当前网页</translation>
        </message>
        <message>
            <source>Translate current window</source>
            <translation>翻译当前窗口</translation>
        </message>
        <message>
            <source>Open full workbench…</source>
            <translation>打开完整工作台…</translation>
        </message>
        <message>
            <source>Ctrl+,</source>
            <translation>Ctrl+,</translation>
        </message>
        <message>
            <source>Ctrl+Q</source>
            <translation>Ctrl+Q</translation>
        </message>
        <message>
            <source>Paragraph bilingual</source>
            <translation>段落双语</translation>
        </message>
        <message>
            <source>Fuzzy learning</source>
            <translation>模糊学习</translation>
        </message>
        <message>
            <source>After switching to the browser, the translation can be displayed on the original webpage through the capsule or shortcut keys without entering the URL.</source>
            <translation>切换到浏览器后，可通过胶囊或快捷键在原网页上显示译文，无需输入网址。</translation>
        </message>
        <message>
            <source>Dynamically added text will be automatically incrementally translated; click "Pause Adding" on the web page control bar to stop processing new content.</source>
            <translation>动态新增的文本会自动增量翻译；点击网页控制栏上的"暂停新增"即可停止处理新内容。</translation>
        </message>
        <message>
            <source>Restore original text</source>
            <translation>恢复原文</translation>
        </message>
        <message>
            <source>Summarize current web page</source>
            <translation>总结当前网页</translation>
        </message>
        <message>
            <source>Current web page</source>
            <translation>当前网页</translation>
        </message>
        <message>
            <source>Display mode</source>
            <translation>显示方式</translation>
        </message>
        <message>
            <source>Reading language</source>
            <translation>阅读语言</translation>
        </message>
        <message>
            <source>Supports Chromium, Chrome, Edge, Brave, Vivaldi, Opera and other browsers. Translation inside the page works in the browser window that Veltora Pro opens with its own profile.</source>
            <translation>支持 Chromium、Chrome、Edge、Brave、Vivaldi、Opera 等浏览器。网页内翻译在 Veltora Pro 以自己的配置文件打开的浏览器窗口中进行。</translation>
        </message>
        <message>
            <source>First switch to the browser, then click Translate or use the shortcut key %1$@.</source>
            <translation>请先切换到浏览器，再点击翻译或使用快捷键 %1$@。</translation>
        </message>
        <message>
            <source>Try the bilingual webpage demo</source>
            <translation>试试双语网页演示</translation>
        </message>
        <message>
            <source>Mode</source>
            <translation>模式</translation>
        </message>
        <message>
            <source>Au petit matin, les pêcheurs rentrent au port avec les premiers rayons du soleil.</source>
            <translation>Au petit matin, les pêcheurs rentrent au port avec les premiers rayons du soleil.</translation>
        </message>
        <message>
            <source>At dawn, fishermen return to the harbor as the sun rises.</source>
            <translation>清晨，渔夫们迎着初升的太阳回到港口。</translation>
        </message>
        <message>
            <source>Automatic translation rules (optional)</source>
            <translation>自动翻译规则（可选）</translation>
        </message>
        <message>
            <source>The following domain names are only used for automatic translation rule matching; subdomain names are given priority to match more specific rules.</source>
            <translation>以下域名仅用于自动翻译规则匹配；子域名优先匹配更具体的规则。</translation>
        </message>
        <message>
            <source>Add a domain name for automatic rules, such as</source>
            <translation>添加自动规则的域名，例如</translation>
        </message>
        <message>
            <source>Add website</source>
            <translation>添加网站</translation>
        </message>
        <message>
            <source>Add it once and it will be automatically translated when you visit the site.</source>
            <translation>添加一次，以后访问该网站时会自动翻译。</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>删除</translation>
        </message>
        <message>
            <source>Website terms such as ASN = Advance Shipping Notice</source>
            <translation>网站术语，例如 ASN = 预先发货通知</translation>
        </message>
        <message>
            <source>Glossary of %1$@</source>
            <translation>%1$@ 的术语表</translation>
        </message>
        <message>
            <source>%1$@ website</source>
            <translation>%1$@ 个网站</translation>
        </message>
        <message>
            <source>Please enter a valid domain name or web address.</source>
            <translation>请输入有效的域名或网址。</translation>
        </message>
        <message>
            <source>This site has been added.</source>
            <translation>该网站已添加。</translation>
        </message>
    </context>
</TS>
