<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ has not been configured yet, please fill it in "Settings".</source>
            <translation>%1$@ 尚未配置，请在“设置”中填写。</translation>
        </message>
        <message>
            <source>Request failed (HTTP %1$@): %2$@</source>
            <translation>请求失败（HTTP %1$@）：%2$@</translation>
        </message>
        <message>
            <source>The returned content cannot be parsed: %1$@</source>
            <translation>无法解析返回的内容：%1$@</translation>
        </message>
        <message>
            <source>All translation backends failed:
</source>
            <translation>所有翻译后端均失败：
</translation>
        </message>
        <message>
            <source>Right side of screen</source>
            <translation>屏幕右侧</translation>
        </message>
        <message>
            <source>Left side of screen</source>
            <translation>屏幕左侧</translation>
        </message>
        <message>
            <source>Alien pet</source>
            <translation>外星宠物</translation>
        </message>
        <message>
            <source>Minimalist capsule</source>
            <translation>极简胶囊</translation>
        </message>
        <message>
            <source>Automatic (recommended)</source>
            <translation>自动（推荐）</translation>
        </message>
        <message>
            <source>Prioritize browser scripts</source>
            <translation>优先使用浏览器脚本</translation>
        </message>
        <message>
            <source>Prioritize accessibility</source>
            <translation>优先使用辅助功能</translation>
        </message>
        <message>
            <source>Always OCR</source>
            <translation>始终使用 OCR</translation>
        </message>
        <message>
            <source>Automatic</source>
            <translation>自动</translation>
        </message>
        <message>
            <source>Browser script</source>
            <translation>浏览器脚本</translation>
        </message>
        <message>
            <source>Accessibility</source>
            <translation>辅助功能</translation>
        </message>
        <message>
            <source>Extract Key Points</source>
            <translation>提炼要点</translation>
        </message>
        <message>
            <source>Explain Code</source>
            <translation>解释代码</translation>
        </message>
        <message>
            <source>Magic wand</source>
            <translation>魔术棒</translation>
        </message>
        <message>
            <source>Bullet list</source>
            <translation>项目列表</translation>
        </message>
        <message>
            <source>Code</source>
            <translation>代码</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>邮件</translation>
        </message>
        <message>
            <source>Idea</source>
            <translation>灵感</translation>
        </message>
        <message>
            <source>Proofread</source>
            <translation>校对</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>文档</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>语言</translation>
        </message>
        <message>
            <source>Quote</source>
            <translation>引用</translation>
        </message>
        <message>
            <source>Star</source>
            <translation>星星</translation>
        </message>
        <message>
            <source>Contrast below paragraph</source>
            <translation>段落下方对照</translation>
        </message>
        <message>
            <source>In-situ replacement (without changing the layout, recommended)</source>
            <translation>原位替换（不改变布局，推荐）</translation>
        </message>
        <message>
            <source>Inline append</source>
            <translation>行内追加</translation>
        </message>
        <message>
            <source>Hover display</source>
            <translation>悬停显示</translation>
        </message>
        <message>
            <source>Fuzzy learning (mouse over to display translation)</source>
            <translation>模糊学习（鼠标悬停显示译文）</translation>
        </message>
        <message>
            <source>Faithful translation</source>
            <translation>忠实翻译</translation>
        </message>
        <message>
            <source>Natural and smooth</source>
            <translation>自然流畅</translation>
        </message>
        <message>
            <source>Academic/Technical</source>
            <translation>学术/技术</translation>
        </message>
        <message>
            <source>Researching %1$@? I can help you read it.</source>
            <translation>在研究 %1$@？我可以帮你读。</translation>
        </message>
        <message>
            <source>Could there be a sentence hidden here worth translating?</source>
            <translation>这里会不会藏着值得翻译的句子？</translation>
        </message>
        <message>
            <source>I've just come around and %1$@ is still in the foreground.</source>
            <translation>我刚转了一圈，%1$@ 还在前台。</translation>
        </message>
        <message>
            <source>Take your time. Tap me when you need a translation.</source>
            <translation>慢慢来，需要翻译时点我一下。</translation>
        </message>
        <message>
            <source>I will accompany you through the contents of %1$@.</source>
            <translation>我会陪你看完 %1$@ 的内容。</translation>
        </message>
        <message>
            <source>It doesn't matter if you take a rest, I'll guard this place for you.</source>
            <translation>休息一下也没关系，我帮你守着这里。</translation>
        </message>
        <message>
            <source>Click and I will translate %1$@ immediately.</source>
            <translation>点一下，我马上翻译 %1$@。</translation>
        </message>
        <message>
            <source>When encountering long content, I can summarize it directly.</source>
            <translation>遇到长内容，我可以直接总结。</translation>
        </message>
        <message>
            <source>Current target: %1$@. You can start anytime.</source>
            <translation>当前目标：%1$@。随时可以开始。</translation>
        </message>
        <message>
            <source>I am here.</source>
            <translation>我在。</translation>
        </message>
        <message>
            <source>Pop bubbles when needed.</source>
            <translation>需要时冒个泡。</translation>
        </message>
        <message>
            <source>Observing %1$@.</source>
            <translation>正在观察 %1$@。</translation>
        </message>
        <message>
            <source>Here I am, observing %1$@.</source>
            <translation>我在这儿，正看着 %1$@。</translation>
        </message>
        <message>
            <source>Found anything interesting?</source>
            <translation>发现什么有趣的了吗？</translation>
        </message>
        <message>
            <source>Click the bubble next to it and I'll help you understand this.</source>
            <translation>点旁边的气泡，我帮你弄懂它。</translation>
        </message>
        <message>
            <source>I am here. Take your time.</source>
            <translation>我在，慢慢来。</translation>
        </message>
        <message>
            <source>Call me anytime you need me.</source>
            <translation>需要我的时候随时叫我。</translation>
        </message>
        <message>
            <source>Do you want to take a look at the content in %1$@?</source>
            <translation>要看看 %1$@ 里的内容吗？</translation>
        </message>
        <message>
            <source>Ready whenever you are.</source>
            <translation>你准备好了我就开始。</translation>
        </message>
        <message>
            <source>The current target is %1$@ and I'm ready.</source>
            <translation>当前目标是 %1$@，我准备好了。</translation>
        </message>
        <message>
            <source>Translate, explain or summarize, just click the bubble to get started.</source>
            <translation>翻译、解释或总结，点一下气泡就能开始。</translation>
        </message>
        <message>
            <source>Mm.</source>
            <translation>嗯。</translation>
        </message>
        <message>
            <source>I'm here.</source>
            <translation>我在这儿。</translation>
        </message>
        <message>
            <source>Ready.</source>
            <translation>准备好了。</translation>
        </message>
        <message>
            <source>Current application</source>
            <translation>当前应用</translation>
        </message>
    </context>
</TS>
