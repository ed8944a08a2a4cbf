<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Enable system permissions as needed</source>
            <translation>按需开启系统权限</translation>
        </message>
        <message>
            <source>Authorization is only required when using the corresponding function. You can skip it at any time and complete it in "Settings → Permissions and About".</source>
            <translation>只有使用相应功能时才需要授权。你可以随时跳过，稍后在“设置 → 权限与关于”中完成。</translation>
        </message>
        <message>
            <source>Retest</source>
            <translation>重新检测</translation>
        </message>
        <message>
            <source>Accessibility functions (recommended to be turned on first)</source>
            <translation>辅助功能（建议优先开启）</translation>
        </message>
        <message>
            <source>Required for the selection toolbar and for writing translations back to the original input box.</source>
            <translation>划词工具栏和把译文写回原输入框都需要它。</translation>
        </message>
        <message>
            <source>Optional permissions (enable when needed)</source>
            <translation>可选权限（需要时开启）</translation>
        </message>
        <message>
            <source>Screen recording (required for OCR and Office)</source>
            <translation>屏幕录制（OCR 与 Office 需要）</translation>
        </message>
        <message>
            <source>Automation &amp; browser switch (for web page translation)</source>
            <translation>自动化与浏览器开关（用于网页翻译）</translation>
        </message>
        <message>
            <source>For webpage translation, grant Automation permission when the system asks. See Settings → Permissions for browser-specific steps and checks.</source>
            <translation>网页翻译需要在系统询问时授予自动化权限。各浏览器的步骤和检测见“设置 → 权限”。</translation>
        </message>
        <message>
            <source>This desktop has no settings page for automation; browsers are driven without one.</source>
            <translation>此桌面没有自动化的设置页；浏览器无需它即可驱动。</translation>
        </message>
        <message>
            <source>The current running location is not in the installed location (%1$@), so the system will not keep the permissions granted in its settings. It is recommended to install Veltora Pro before opening it.</source>
            <translation>当前运行位置不在安装位置（%1$@），系统不会保留在其设置中授予的权限。建议先安装 Veltora Pro 再打开。</translation>
        </message>
        <message>
            <source>Restart the app to take effect</source>
            <translation>重启应用以生效</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>已就绪</translation>
        </message>
        <message>
            <source>Pending authorization</source>
            <translation>待授权</translation>
        </message>
        <message>
            <source>Go to authorization</source>
            <translation>去授权</translation>
        </message>
        <message>
            <source>Permissions invalid after upgrade? Reset old records with one click</source>
            <translation>升级后权限失效？一键重置旧记录</translation>
        </message>
        <message>
            <source>Cleaning up old TCC permission records...</source>
            <translation>正在清理旧的 TCC 权限记录...</translation>
        </message>
        <message>
            <source>Let your whole desktop speak your language</source>
            <translation>让整个桌面都说你的语言</translation>
        </message>
        <message>
            <source>Word writing and dictionary</source>
            <translation>划词写作与词典</translation>
        </message>
        <message>
            <source>Select the text and the toolbar will appear; the phonetic symbols, phrases and example sentences of the word will automatically appear, and you can safely write it back to the input box.</source>
            <translation>选中文字即出现工具栏；单词的音标、词组与例句自动呈现，还能安全写回输入框。</translation>
        </message>
        <message>
            <source>In-situ web translation</source>
            <translation>网页原位翻译</translation>
        </message>
        <message>
            <source>Screenshot OCR &amp; Document</source>
            <translation>截图 OCR 与文档</translation>
        </message>
        <message>
            <source>File drag-and-drop translation</source>
            <translation>文件拖拽翻译</translation>
        </message>
        <message>
            <source>Simply drag DOCX, XLSX, PPTX, PDF, TXT or images to the desktop capsule to translate.</source>
            <translation>把 DOCX、XLSX、PPTX、PDF、TXT 或图片拖到桌面胶囊即可翻译。</translation>
        </message>
        <message>
            <source>Choose a desktop floating control style</source>
            <translation>选择桌面悬浮控件样式</translation>
        </message>
        <message>
            <source>By default, the edge of the screen is adsorbed without blocking the field of view. It can be switched at any time in the settings or by right-clicking.</source>
            <translation>默认吸附在屏幕边缘，不遮挡视线。可随时在设置中或右键切换。</translation>
        </message>
        <message>
            <source>Choose translation mode and target language</source>
            <translation>选择翻译模式与目标语言</translation>
        </message>
        <message>
            <source>Start with zero-config Veltora Cloud, or connect your own OpenAI-compatible API / local Ollama anytime.</source>
            <translation>从零配置的 Veltora Cloud 开始，或随时接入你自己的 OpenAI 兼容 API / 本地 Ollama。</translation>
        </message>
        <message>
            <source>Default target language</source>
            <translation>默认目标语言</translation>
        </message>
        <message>
            <source>Account, capabilities, and glossary</source>
            <translation>账户、能力与术语表</translation>
        </message>
        <message>
            <source>Test a custom endpoint, see what its model can do and keep a glossary at any time under Settings.</source>
            <translation>随时可在“设置”中测试自定义端点、查看模型能力并维护术语表。</translation>
        </message>
        <message>
            <source>Open full engine configuration…</source>
            <translation>打开完整引擎配置…</translation>
        </message>
        <message>
            <source>No Base URL or API Key required. Veltora Cloud automatically routes between fast and accurate models.</source>
            <translation>无需 Base URL 或 API Key。Veltora Cloud 会在快速与精准模型之间自动路由。</translation>
        </message>
        <message>
            <source>%1$@ · %2$@</source>
            <translation>%1$@ · %2$@</translation>
        </message>
        <message>
            <source>Sign in to Veltora Cloud</source>
            <translation>登录 Veltora Cloud</translation>
        </message>
        <message>
            <source>Use custom API key</source>
            <translation>使用自定义 API Key</translation>
        </message>
        <message>
            <source>This build has no account service to sign in to. Use your own API key instead.</source>
            <translation>此版本没有可登录的账户服务，请改用你自己的 API Key。</translation>
        </message>
        <message>
            <source>Model name</source>
            <translation>模型名称</translation>
        </message>
        <message>
            <source>Quick check on common high-frequency operations</source>
            <translation>常用高频操作速查</translation>
        </message>
        <message>
            <source>Remember the following gestures and shortcut keys to translate smoothly in any application without switching windows.</source>
            <translation>记住以下手势与快捷键，在任何应用中都能顺畅翻译，无需切换窗口。</translation>
        </message>
        <message>
            <source>Input box replacement in place</source>
            <translation>输入框原位替换</translation>
        </message>
        <message>
            <source>Translate and replace the contents of the focused input box. The shortcut can be changed in Settings.</source>
            <translation>翻译并替换当前焦点输入框的内容。快捷键可在设置中修改。</translation>
        </message>
        <message>
            <source>Clipboard history pop-up window</source>
            <translation>剪贴板历史弹窗</translation>
        </message>
        <message>
            <source>Recall recently copied text, links and images at any time, and support category search, translation and one-click pasting (shortcut keys can be modified in settings).</source>
            <translation>随时调出最近复制的文字、链接与图片，支持分类搜索、翻译与一键粘贴（快捷键可在设置中修改）。</translation>
        </message>
        <message>
            <source>Screenshot workbench / pure typing</source>
            <translation>截图工作台 / 纯文字提取</translation>
        </message>
        <message>
            <source>Supports fixed-screen frame selection, annotation, mosaic, stickers, translation and QR code recognition (shortcut keys can be modified in settings).</source>
            <translation>支持定屏框选、标注、马赛克、贴图、翻译与二维码识别（快捷键可在设置中修改）。</translation>
        </message>
        <message>
            <source>Multi-modal writing translation</source>
            <translation>多模式写作翻译</translation>
        </message>
        <message>
            <source>Translate the current input box draft in a business, natural or polite tone, and display back-translation verification.</source>
            <translation>以商务、自然或礼貌的语气翻译当前输入框草稿，并显示回译校验。</translation>
        </message>
        <message>
            <source>Browser in-situ translation</source>
            <translation>浏览器原位翻译</translation>
        </message>
        <message>
            <source>Switch between translation, bilingual comparison and fuzzy learning modes directly on the original web page without extension.</source>
            <translation>无需扩展，直接在原网页上切换翻译、双语对照与模糊学习模式。</translation>
        </message>
        <message>
            <source>Drag files to capsule</source>
            <translation>拖文件到胶囊</translation>
        </message>
        <message>
            <source>One-click file/picture translation</source>
            <translation>一键文件/图片翻译</translation>
        </message>
        <message>
            <source>Drag a PDF, DOCX, XLSX, PPTX, TXT or image into the desktop capsule to get started.</source>
            <translation>把 PDF、DOCX、XLSX、PPTX、TXT 或图片拖进桌面胶囊即可开始。</translation>
        </message>
        <message>
            <source>Meet Veltora Pro</source>
            <translation>认识 Veltora Pro</translation>
        </message>
        <message>
            <source>Engine &amp; account</source>
            <translation>引擎与账户</translation>
        </message>
        <message>
            <source>Core permission</source>
            <translation>核心权限</translation>
        </message>
        <message>
            <source>Quick operation</source>
            <translation>快捷操作</translation>
        </message>
        <message>
            <source>Veltora Pro User Guide</source>
            <translation>Veltora Pro 使用指南</translation>
        </message>
        <message>
            <source>Skip guide</source>
            <translation>跳过引导</translation>
        </message>
        <message>
            <source>Previous step</source>
            <translation>上一步</translation>
        </message>
        <message>
            <source>Next step</source>
            <translation>下一步</translation>
        </message>
        <message>
            <source>Fold away to experience the suspended capsule</source>
            <translation>收起并体验悬浮胶囊</translation>
        </message>
        <message>
            <source>Get started with Veltora Pro</source>
            <translation>开始使用 Veltora Pro</translation>
        </message>
        <message>
            <source>Screen &amp; system audio recording</source>
            <translation>屏幕与系统录音</translation>
        </message>
        <message>
            <source>Drag Veltora Pro into the list in your desktop's settings. If it is already listed, turn on its switch.</source>
            <translation>把 Veltora Pro 拖进桌面设置中的列表。如果已在列表中，请打开它的开关。</translation>
        </message>
        <message>
            <source>Drag the app or use Show in File Manager.</source>
            <translation>拖动应用，或使用“在文件管理器中显示”。</translation>
        </message>
        <message>
            <source>If dragging is unavailable, use the Add (+) button in your desktop's settings. Restart if the system asks.</source>
            <translation>如果无法拖动，请使用桌面设置中的添加（+）按钮。系统要求时请重启。</translation>
        </message>
        <message>
            <source>Show in File Manager</source>
            <translation>在文件管理器中显示</translation>
        </message>
        <message>
            <source>Web pages, documents, words, screenshots and subtitles, translated where you read them, from the tray and the capsule at any time.</source>
            <translation>网页、文档、单词、截图和字幕，随时从托盘和胶囊在你阅读的地方翻译。</translation>
        </message>
        <message>
            <source>Works in Chromium-family browsers (Chromium, Chrome, Edge, Brave, Vivaldi), providing bilingual comparison, hover translation and fuzzy learning mode.</source>
            <translation>适用于 Chromium 系浏览器（Chromium、Chrome、Edge、Brave、Vivaldi），提供双语对照、悬停翻译和模糊学习模式。</translation>
        </message>
        <message>
            <source>The frame selection screen can intelligently merge line breaks or simply mention text; LibreOffice documents support visible page reading and translation export.</source>
            <translation>框选屏幕可智能合并换行或仅提取文字；LibreOffice 文档支持可见页阅读和译文导出。</translation>
        </message>
        <message>
            <source>Used for screenshot translation, picture captioning, LibreOffice visible page recognition and system audio subtitles.</source>
            <translation>用于截图翻译、图片识字、LibreOffice 可见页识别和系统声音字幕。</translation>
        </message>
        <message>
            <source>If the accessibility bus is on but a permission still shows as not granted, restart Veltora Pro; applications opened before the bus was turned on must be restarted too before they can be read.</source>
            <translation>如果无障碍总线已开启但权限仍显示未授权，请重启 Veltora Pro；在总线开启之前打开的应用也需要重启后才能被读取。</translation>
        </message>
        <message>
            <source>Select text in any application and press the keys: the toolbar beside it translates, explains, polishes or writes back.</source>
            <translation>在任意应用中选中文本后按下快捷键：旁边的工具条可翻译、解释、润色或写回原文。</translation>
        </message>
        <message>
            <source>Recognise the text of the whole window in front and translate it in Page results.</source>
            <translation>识别前台整个窗口的文字，并在页面结果中翻译。</translation>
        </message>
        <message>
            <source>Summarise the page, document or window in front; the summary shows in the capsule.</source>
            <translation>总结前台的网页、文档或窗口，摘要显示在胶囊中。</translation>
        </message>
        <message>
            <source>Translate the text on the clipboard in the result card.</source>
            <translation>在结果卡片中翻译剪贴板上的文字。</translation>
        </message>
        <message>
            <source>Works while a Veltora Pro window has the keyboard, not from other applications.</source>
            <translation>仅在 Veltora Pro 的窗口获得键盘焦点时有效，在其他应用中无效。</translation>
        </message>
    </context>
</TS>
