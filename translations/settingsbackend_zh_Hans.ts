<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ / %2$@ chars remaining</source>
            <translation>剩余 %1$@ / %2$@ 字符</translation>
        </message>
        <message>
            <source>Zero-config cloud translation</source>
            <translation>零配置云端翻译</translation>
        </message>
        <message>
            <source>Sign in to translate through Veltora Cloud with automatic model routing. No API key or endpoint setup is needed.</source>
            <translation>登录后即可通过 Veltora Cloud 翻译，并自动选择模型，无需 API 密钥或端点设置。</translation>
        </message>
        <message>
            <source>Use Custom API Key (BYOK)</source>
            <translation>使用自定义 API 密钥 (BYOK)</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>退出登录</translation>
        </message>
        <message>
            <source>Cloud translation quota</source>
            <translation>云端翻译额度</translation>
        </message>
        <message>
            <source>Use Veltora Cloud</source>
            <translation>使用 Veltora Cloud</translation>
        </message>
        <message>
            <source>Switch to Custom Model (BYOK)</source>
            <translation>切换到自定义模型 (BYOK)</translation>
        </message>
        <message>
            <source>Refresh status</source>
            <translation>刷新状态</translation>
        </message>
        <message>
            <source>Manage account</source>
            <translation>管理账户</translation>
        </message>
        <message>
            <source>Sign in again</source>
            <translation>重新登录</translation>
        </message>
        <message>
            <source>Credential security</source>
            <translation>凭据安全</translation>
        </message>
        <message>
            <source>Encrypted in the system keyring</source>
            <translation>加密保存在系统密钥环中</translation>
        </message>
        <message>
            <source>Account session tokens, OpenAI-compatible API keys, and DeepL keys are stored in the system keyring (Secret Service) instead of plaintext preference files.</source>
            <translation>账户会话令牌、OpenAI 兼容 API 密钥和 DeepL 密钥都保存在系统密钥环 (Secret Service) 中，而不是明文偏好设置文件。</translation>
        </message>
        <message>
            <source>Translation style</source>
            <translation>翻译风格</translation>
        </message>
        <message>
            <source>Glossary (valid only for LLM)</source>
            <translation>术语表（仅对 LLM 生效）</translation>
        </message>
        <message>
            <source>One line per line, format "original text = translation". Lines starting with # are ignored.</source>
            <translation>每行一条，格式为“原文 = 译文”。以 # 开头的行会被忽略。</translation>
        </message>
        <message>
            <source>Engine mode</source>
            <translation>引擎模式</translation>
        </message>
        <message>
            <source>Routing preset</source>
            <translation>路由预设</translation>
        </message>
        <message>
            <source>Cloud gateway URL is not configured in this build yet. You can switch to Custom Model (BYOK) anytime, or enter a staging gateway URL in Settings → Account.</source>
            <translation>此版本尚未配置云端网关地址。你可以随时切换到自定义模型 (BYOK)，或在“设置 → 账户”中填写测试网关地址。</translation>
        </message>
        <message>
            <source>Sign in under Settings → Account to activate Veltora Cloud, or switch to Custom Model (BYOK).</source>
            <translation>请在“设置 → 账户”中登录以启用 Veltora Cloud，或切换到自定义模型 (BYOK)。</translation>
        </message>
        <message>
            <source>LLM (OpenAI compatible: OpenAI / DeepSeek / Qwen / Kimi / Ollama…)</source>
            <translation>LLM（OpenAI 兼容：OpenAI / DeepSeek / Qwen / Kimi / Ollama…）</translation>
        </message>
        <message>
            <source>Model</source>
            <translation>模型</translation>
        </message>
        <message>
            <source>Turn off model inference to speed up (thinking: disabled)</source>
            <translation>关闭模型推理以提速 (thinking: disabled)</translation>
        </message>
        <message>
            <source>According to actual measurements, the speed can be increased by about 3 times. If the endpoint used does not accept this parameter, it will be automatically removed and retried without manual shutdown.</source>
            <translation>实测速度可提升约 3 倍。若所用端点不接受此参数，会自动去掉并重试，无需手动关闭。</translation>
        </message>
        <message>
            <source> (Native interfaces such as Ollama can be left blank)</source>
            <translation>（Ollama 等本地接口可留空）</translation>
        </message>
        <message>
            <source>Hide API key</source>
            <translation>隐藏 API 密钥</translation>
        </message>
        <message>
            <source>Show API key</source>
            <translation>显示 API 密钥</translation>
        </message>
        <message>
            <source>API keys are stored encrypted in the system keyring (Secret Service).</source>
            <translation>API 密钥加密保存在系统密钥环 (Secret Service) 中。</translation>
        </message>
        <message>
            <source>The system keyring did not save the API key, so the key saved before stays in use: %1$@. Veltora Pro tries again at your next change.</source>
            <translation>系统密钥环未能保存该 API 密钥，因此仍在使用之前保存的密钥：%1$@。下次修改时 Veltora Pro 会再试一次。</translation>
        </message>
        <message>
            <source>Test connection and model capabilities</source>
            <translation>测试连接与模型能力</translation>
        </message>
        <message>
            <source>Model capability (actual measurement)</source>
            <translation>模型能力（实测）</translation>
        </message>
        <message>
            <source>Capabilities come from actual requests for the current interface. Hover over a failed item to see why.</source>
            <translation>能力来自对当前接口的实际请求。将指针悬停在失败项上可查看原因。</translation>
        </message>
        <message>
            <source>To be tested</source>
            <translation>待测试</translation>
        </message>
        <message>
            <source>After clicking the button above, small requests will be used to verify each item; you need to re-check after modifying the Base URL or model.</source>
            <translation>点击上方按钮后，会用少量请求逐项验证；修改 Base URL 或模型后需要重新检测。</translation>
        </message>
        <message>
            <source>Text generation</source>
            <translation>文本生成</translation>
        </message>
        <message>
            <source>Visual understanding</source>
            <translation>视觉理解</translation>
        </message>
        <message>
            <source>Structured output</source>
            <translation>结构化输出</translation>
        </message>
        <message>
            <source>Close reasoning</source>
            <translation>关闭推理</translation>
        </message>
        <message>
            <source>Testing text, visual and interface capabilities...</source>
            <translation>正在测试文本、视觉和接口能力...</translation>
        </message>
        <message>
            <source>The connection is normal · %1$@/4 capabilities confirmed</source>
            <translation>连接正常 · 已确认 %1$@/4 项能力</translation>
        </message>
        <message>
            <source>Chrome and Edge extension</source>
            <translation>Chrome 和 Edge 扩展</translation>
        </message>
        <message>
            <source>Load the Veltora Pro extension from the Veltora Pro web site into Chrome, Edge or Chromium, then connect it to this computer here.</source>
            <translation>从 Veltora Pro 网站将 Veltora Pro 扩展载入 Chrome、Edge 或 Chromium，然后在这里将它连接到这台电脑。</translation>
        </message>
        <message>
            <source>Connect extension</source>
            <translation>连接扩展</translation>
        </message>
        <message>
            <source>Could not connect the extension. Install Veltora Pro in %1$@ and try again.</source>
            <translation>无法连接扩展。请将 Veltora Pro 安装到 %1$@ 后重试。</translation>
        </message>
        <message>
            <source>Extension connected</source>
            <translation>扩展已连接</translation>
        </message>
        <message>
            <source>Relaunch</source>
            <translation>重新打开</translation>
        </message>
        <message>
            <source>Check browser</source>
            <translation>检查浏览器</translation>
        </message>
        <message>
            <source>Browser not installed</source>
            <translation>未安装浏览器</translation>
        </message>
        <message>
            <source>Checking…</source>
            <translation>正在检查…</translation>
        </message>
        <message>
            <source>Browser not checked</source>
            <translation>尚未检查浏览器</translation>
        </message>
        <message>
            <source>Browser scripting ready</source>
            <translation>浏览器脚本已就绪</translation>
        </message>
        <message>
            <source>Browser not running</source>
            <translation>浏览器未运行</translation>
        </message>
        <message>
            <source>Webpage required</source>
            <translation>需要打开网页</translation>
        </message>
        <message>
            <source>Browser scripting disabled</source>
            <translation>浏览器脚本已停用</translation>
        </message>
        <message>
            <source>Automation permission required</source>
            <translation>需要自动化权限</translation>
        </message>
        <message>
            <source>Browser check failed</source>
            <translation>浏览器检查失败</translation>
        </message>
        <message>
            <source>Actual test support</source>
            <translation>实测支持</translation>
        </message>
        <message>
            <source>The actual test failed</source>
            <translation>实测未通过</translation>
        </message>
        <message>
            <source>Not tested yet</source>
            <translation>尚未测试</translation>
        </message>
        <message>
            <source>Veltora Pro v%1$@ is up to date.</source>
            <translation>Veltora Pro v%1$@ 已是最新版本。</translation>
        </message>
        <message>
            <source>New version v%1$@ is available.</source>
            <translation>新版本 v%1$@ 已推出。</translation>
        </message>
        <message>
            <source>New version v%1$@ is available: %2$@</source>
            <translation>新版本 v%1$@ 已推出：%2$@</translation>
        </message>
        <message>
            <source>Download v%1$@</source>
            <translation>下载 v%1$@</translation>
        </message>
        <message>
            <source>Check for updates</source>
            <translation>检查更新</translation>
        </message>
        <message>
            <source>Software update</source>
            <translation>软件更新</translation>
        </message>
        <message>
            <source>Check for updates automatically</source>
            <translation>自动检查更新</translation>
        </message>
        <message>
            <source>Share anonymous usage statistics</source>
            <translation>共享匿名使用统计</translation>
        </message>
        <message>
            <source>Sends the app version, a few milestones, and crash reports. Never your text, account, or device details.</source>
            <translation>发送应用版本、少量使用节点和崩溃报告，绝不包含你的文本、账户或设备信息。</translation>
        </message>
    </context>
</TS>
