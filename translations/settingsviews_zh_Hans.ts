<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Maximum number of crawled paragraphs: %1$@</source>
            <translation>最多抓取段落数：%1$@</translation>
        </message>
        <message>
            <source>Maximum number of characters captured: %1$@</source>
            <translation>最多抓取字符数：%1$@</translation>
        </message>
        <message>
            <source>Crawl strategy</source>
            <translation>抓取策略</translation>
        </message>
        <message>
            <source>Preferred method</source>
            <translation>首选方式</translation>
        </message>
        <message>
            <source>Browser script reads the full page and supports in-page bilingual view in the browser window that Veltora Pro opens with its own profile.
Accessibility reads visible content in any app.
OCR captures and recognizes any window.
If a method fails, Veltora Pro tries script, then Accessibility, then OCR.</source>
            <translation>浏览器脚本可读取整页内容，并在 Veltora Pro 以自有配置打开的浏览器窗口中支持页内双语对照。
辅助功能可读取任意应用中的可见内容。
OCR 可截取并识别任意窗口。
某种方式失败时，Veltora Pro 会依次尝试脚本、辅助功能和 OCR。</translation>
        </message>
        <message>
            <source>Website automatic translation rules</source>
            <translation>网站自动翻译规则</translation>
        </message>
        <message>
            <source>Quantity limit</source>
            <translation>数量限制</translation>
        </message>
        <message>
            <source>The higher the upper limit, the slower and more expensive the API quota will be. If the web page is very long, it is recommended to scroll to the required position and then use accessibility functions/OCR to crawl it.</source>
            <translation>上限越高，速度越慢，消耗的 API 额度也越多。网页很长时，建议先滚动到需要的位置，再用辅助功能/OCR 抓取。</translation>
        </message>
        <message>
            <source>Button name</source>
            <translation>按钮名称</translation>
        </message>
        <message>
            <source>Prompt command</source>
            <translation>提示指令</translation>
        </message>
        <message>
            <source>Such as: extract key points</source>
            <translation>如：提炼要点</translation>
        </message>
        <message>
            <source>Icon</source>
            <translation>图标</translation>
        </message>
        <message>
            <source>For example: Please use three points to summarize the core conclusions and list the to-do items</source>
            <translation>例如：请用三点总结核心结论，并列出待办事项</translation>
        </message>
        <message>
            <source>Add action</source>
            <translation>添加动作</translation>
        </message>
        <message>
            <source>Restore default example</source>
            <translation>恢复默认示例</translation>
        </message>
        <message>
            <source>The first two enabled custom actions will be displayed directly on the word drawing toolbar, and more actions will be included in the "..." menu on the right side of the toolbar. Drag any floating layer and it will be automatically fixed.</source>
            <translation>前两个已启用的自定义动作会直接显示在划词工具栏上，更多动作收在工具栏右侧的“…”菜单中。拖动任意浮层即可自动固定。</translation>
        </message>
        <message>
            <source>There are currently no custom actions, you can add them below, or restore the default example.</source>
            <translation>当前没有自定义动作，可在下方添加，或恢复默认示例。</translation>
        </message>
        <message>
            <source>Automatic detection</source>
            <translation>自动检测</translation>
        </message>
        <message>
            <source>Press %1$@ in a supported input box to replace its contents with the translation. Press Ctrl+Z in the original app to undo.</source>
            <translation>在支持的输入框中按 %1$@，即可将内容替换为译文。在原应用中按 Ctrl+Z 可撤销。</translation>
        </message>
        <message>
            <source>Follow system</source>
            <translation>跟随系统</translation>
        </message>
        <message>
            <source>Changing the interface language restarts Veltora Pro.</source>
            <translation>更改界面语言会重启 Veltora Pro。</translation>
        </message>
        <message>
            <source>Customize prompt actions for word delineation</source>
            <translation>自定义划词 Prompt 动作</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>启动</translation>
        </message>
        <message>
            <source>Summary language</source>
            <translation>摘要语言</translation>
        </message>
        <message>
            <source>Source language</source>
            <translation>源语言</translation>
        </message>
        <message>
            <source>Writing and caching</source>
            <translation>写作与缓存</translation>
        </message>
        <message>
            <source>Writing target language</source>
            <translation>写作目标语言</translation>
        </message>
        <message>
            <source>Clear translation cache</source>
            <translation>清除翻译缓存</translation>
        </message>
        <message>
            <source>Window and desktop companion</source>
            <translation>窗口与桌面伴侣</translation>
        </message>
        <message>
            <source>Display lightweight toolbar after selecting text</source>
            <translation>选中文本后显示轻量工具栏</translation>
        </message>
        <message>
            <source>Display after marking or keyboard expansion; click Translate, Explain or Summary to start processing. Accessibility permission is required. After closing, you can still use the shortcut key to call it up.</source>
            <translation>划选或用键盘扩展选区后显示；点击翻译、解释或总结即可开始处理。需要辅助功能权限。关闭后仍可用快捷键唤出。</translation>
        </message>
        <message>
            <source>Show desktop floating portal</source>
            <translation>显示桌面悬浮入口</translation>
        </message>
        <message>
            <source>Floating style</source>
            <translation>悬浮样式</translation>
        </message>
        <message>
            <source>You can switch between "alien pet" or "minimalist capsule" adsorbed on the left/right edge of the screen (supports dragging the edge or right-clicking to switch directly).</source>
            <translation>可在“外星宠物”与吸附在屏幕左/右边缘的“极简胶囊”之间切换（支持拖到边缘或右键直接切换）。</translation>
        </message>
        <message>
            <source>Adsorption position</source>
            <translation>吸附位置</translation>
        </message>
        <message>
            <source>The main window will automatically open after the translation is completed</source>
            <translation>翻译完成后自动打开主窗口</translation>
        </message>
        <message>
            <source>Floating window opacity</source>
            <translation>浮窗不透明度</translation>
        </message>
        <message>
            <source>Quick trigger and reading experience</source>
            <translation>快捷触发与阅读体验</translation>
        </message>
        <message>
            <source>Double click Ctrl+C to quickly translate the clipboard</source>
            <translation>连按两次 Ctrl+C 快速翻译剪贴板</translation>
        </message>
        <message>
            <source>Press Ctrl+C twice in succession in other applications, and the translation card will pop up immediately. You can quickly check the translation without having to constantly draw entries.</source>
            <translation>在其他应用中连续按两次 Ctrl+C，翻译卡片会立即弹出，无需反复划词即可快速查看译文。</translation>
        </message>
        <message>
            <source>Input translation shows back translation verification</source>
            <translation>输入翻译显示回译校验</translation>
        </message>
        <message>
            <source>After using Alt+Enter to generate a foreign language reply, the translation will be automatically back-translated and compared to confirm that the tone and meaning are correct before inserting.</source>
            <translation>用 Alt+Enter 生成外语回复后，会自动回译并对照，确认语气和含义无误后再插入。</translation>
        </message>
        <message>
            <source>Automatically switch to dictionary mode when selecting a word</source>
            <translation>选中单词时自动切换到词典模式</translation>
        </message>
        <message>
            <source>When you select 1-2 words or phrases, additional phonetic symbols (supporting American/British pronunciation), part-of-speech definitions, collocations, and bilingual examples are displayed.</source>
            <translation>选中 1–2 个单词或短语时，额外显示音标（支持美式/英式发音）、词性释义、搭配和双语例句。</translation>
        </message>
        <message>
            <source>Screenshot OCR intelligently merge paragraph breaks</source>
            <translation>截图 OCR 智能合并段落换行</translation>
        </message>
        <message>
            <source>Automatically merge hard line breaks and English hyphen breakers in papers/webpage screenshots, and recognize the double-column layout order.</source>
            <translation>自动合并论文/网页截图中的硬换行和英文连字符断词，并识别双栏排版顺序。</translation>
        </message>
        <message>
            <source>Web page in-place comparison style</source>
            <translation>网页原位对照样式</translation>
        </message>
        <message>
            <source>Injection method</source>
            <translation>注入方式</translation>
        </message>
        <message>
            <source>Translation mode only updates text nodes; web page events and form states are retained when restoring. Text growth in bilingual mode may change line wrapping.</source>
            <translation>译文模式只更新文本节点，恢复时保留网页事件和表单状态。双语模式下文字增多可能改变换行。</translation>
        </message>
        <message>
            <source>Screenshot Translation/Screenshot Workbench</source>
            <translation>截图翻译/截图工作台</translation>
        </message>
        <message>
            <source>Screenshot only mentions text (pure OCR)</source>
            <translation>截图仅提取文字（纯 OCR）</translation>
        </message>
        <message>
            <source>On-site bilingual comparison of web pages</source>
            <translation>网页原位双语对照</translation>
        </message>
        <message>
            <source>OCR translate current window</source>
            <translation>OCR 翻译当前窗口</translation>
        </message>
        <message>
            <source>Open the full workbench (in-app)</source>
            <translation>打开完整工作台（应用内）</translation>
        </message>
        <message>
            <source>Use Ctrl, Alt or Super in this shortcut so it does not interrupt typing.</source>
            <translation>此快捷键请包含 Ctrl、Alt 或 Super，以免打断输入。</translation>
        </message>
        <message>
            <source>Choose a different shortcut. Gmail uses Ctrl+Enter or Super+Enter to send mail.</source>
            <translation>请换一个快捷键。Gmail 使用 Ctrl+Enter 或 Super+Enter 发送邮件。</translation>
        </message>
        <message>
            <source>Global shortcut keys (click the button box on the right to change)</source>
            <translation>全局快捷键（点击右侧按键框修改）</translation>
        </message>
        <message>
            <source>Quick shortcuts</source>
            <translation>快捷操作</translation>
        </message>
        <message>
            <source>Restore all defaults</source>
            <translation>全部恢复默认</translation>
        </message>
        <message>
            <source>Click the shortcut key box and press a new key combination to modify it (must include at least one modifier key Ctrl / Alt / Shift / Super, press Esc to cancel recording), and the modification will take effect immediately.</source>
            <translation>点击快捷键框后按下新的组合键即可修改（至少包含一个修饰键 Ctrl / Alt / Shift / Super，按 Esc 取消录制），修改立即生效。</translation>
        </message>
        <message>
            <source>Needs adjustment (conflicts or already occupied)</source>
            <translation>需要调整（冲突或已被占用）</translation>
        </message>
        <message>
            <source>Automatically start on login</source>
            <translation>登录时自动启动</translation>
        </message>
        <message>
            <source>Setup failed: %1$@</source>
            <translation>设置失败：%1$@</translation>
        </message>
        <message>
            <source>Increase</source>
            <translation>增加</translation>
        </message>
        <message>
            <source>Decrease</source>
            <translation>减少</translation>
        </message>
        <message>
            <source>Domain name</source>
            <translation>域名</translation>
        </message>
        <message>
            <source>Enter a domain name, for example example.com</source>
            <translation>输入域名，例如 example.com</translation>
        </message>
        <message>
            <source>Web pages matching this domain name (including subdomains) will be automatically translated according to the selected mode when in the foreground; incremental content (SPA/AJAX) will also continue to be automatically translated.</source>
            <translation>匹配该域名（含子域名）的网页在前台时会按所选模式自动翻译；增量内容（SPA/AJAX）也会持续自动翻译。</translation>
        </message>
        <message>
            <source>Display mode of %1$@</source>
            <translation>%1$@ 的显示模式</translation>
        </message>
        <message>
            <source>Click the tray icon to open the shortcut operation; right-click to open the complete workbench.</source>
            <translation>点击托盘图标打开快捷操作；右键打开完整工作台。</translation>
        </message>
    </context>
</TS>
