<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Cloud can't be reached right now: %1$@</source>
            <translation>暂时无法连接 Veltora Cloud：%1$@</translation>
        </message>
        <message>
            <source>Your Veltora Cloud session has ended. Please sign in again.</source>
            <translation>你的 Veltora Cloud 会话已结束，请重新登录。</translation>
        </message>
        <message>
            <source>You have used up this month's Veltora Cloud character quota.</source>
            <translation>本月的 Veltora Cloud 字符额度已用完。</translation>
        </message>
        <message>
            <source>Your Veltora Cloud account is currently suspended. Contact support or switch to Custom Model (BYOK).</source>
            <translation>你的 Veltora Cloud 账户目前已被暂停。请联系支持团队，或切换到自定义模型（自带密钥）。</translation>
        </message>
    </context>
</TS>
